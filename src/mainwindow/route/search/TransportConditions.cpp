#include "mainwindow/route/search/TransportConditions.h"

#include "foundation/model/Route.h"
#include "foundation/text/Numbers.h"

namespace norvel {
namespace {

constexpr int kGroupLength = 4;
constexpr int kMaxGroups = 7;

bool HoldsGroup(const QString& condition, const QString& group) {
    for (int start = 0; start < condition.size(); start += kGroupLength) {
        if (condition.mid(start, kGroupLength) == group)
            return true;
    }
    return false;
}

} // namespace

TChoices ListTransportPresets(const TRoute& route, bool passMode, const QString& currentPreset) {
    bool air = false;
    bool shinkansen = false;
    bool charged = false;
    if (route.LineList) {
        for (const TLine& leg : *route.LineList) {
            const auto& charges = passMode ? leg.ExceptChargeInfoList : leg.ChargeInfoList;
            air |= leg.RailKind == u"飛行機";
            shinkansen |= leg.RailKind == u"JR" && leg.RailKindNote == u"新幹線";
            charged |= charges && !charges->IsEmpty();
        }
    }

    TChoices presets;
    if (!currentPreset.isEmpty())
        presets.push_back({"", "選択なし"});
    if (shinkansen || air)
        presets.push_back({"00220000", "新幹線＆飛行機を使わない"});
    if (shinkansen)
        presets.push_back({"00020000", "新幹線を使わない"});
    if (air)
        presets.push_back({"00200000", "飛行機を使わない"});
    if (shinkansen || air || charged)
        presets.push_back({"00222220", "在来線のみ"});
    return presets;
}

std::optional<QString> AddAvoidedLines(QString condition, const QStringList& lineCodes) {
    if (condition.isEmpty())
        condition = kNoAvoidedLines;
    std::optional<QString> result;
    for (const QString& code : lineCodes) {
        const std::optional<int> number = ParseInt(code);
        if (!number || *number < 0 || *number > 0xFFFF)
            break;
        if (condition.size() >= kMaxGroups * kGroupLength)
            return std::nullopt;
        if (const QString group = FormatHex(*number, kGroupLength); !HoldsGroup(condition, group))
            condition += group;
        result = condition;
    }
    return result;
}

} // namespace norvel
