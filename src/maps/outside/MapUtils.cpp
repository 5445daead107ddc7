#include "maps/outside/MapUtils.h"

#include "foundation/settings/Settings.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/Xango.h"
#include "maps/outside/Products.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace norvel {
namespace {

std::vector<TMapInfo> DefaultMapPrograms() {
    return {{kOwnMap, "Norvel", true, false, 0, true},
            {kInvMap, "いつもNAVI", true, true, 1},
            {kAtlasMap, "プロアトラス", true, true, 2},
            {kPindleMap, "Pindle Explorer", true, true, 3},
            {kZenrinMap, "電子地図帳Ｚ[zi:]シリーズ", true, false, 4},
            {kMapFan, "MapFan.net", true, false, 6}};
}

std::optional<bool> ParseFlag(const QString& text) {
    const QString upper = text.toUpper();
    return upper == "TRUE" || upper == "FALSE" ? std::optional(upper == "TRUE") : std::nullopt;
}

bool IsInstalled(const QString& code, const TFolders& folders) {
    if (code == kInvMap)
        return IsInvInstalled();
    if (code == kAtlasMap)
        return IsAtlInstalled();
    if (code == kPindleMap)
        return IsKvqInstalled(folders);
    if (code == kZenrinMap)
        return IsZisInstalled();
    return code == kMapFan ? IsMfnInstalled(folders) : code == kOwnMap;
}

} // namespace

TMapProgramTable TMapProgramTable::LoadMapProgramTable(const TFolders& folders) {
    TMapProgramTable table;
    if (const QString path = folders.InProgram("MapConfig.txt"); QFile::exists(path)) {
        for (const QString& line : ReadEncipheredLines(path))
            table.AddConfiguredRow(SplitCommaText(line));
    } else {
        table.rows_ = DefaultMapPrograms();
    }
    std::ranges::stable_sort(table.rows_, {}, &TMapInfo::Order);
    return table;
}

/// Code, name, the two flags and the order; anything else is skipped.
void TMapProgramTable::AddConfiguredRow(const QStringList& items) {
    static const QRegularExpression kDigits("^[0-9]+$");
    const QStringList codes{kOwnMap, kInvMap, kAtlasMap, kPindleMap, kZenrinMap, kMapFan};
    const QString name = QString::fromUtf8(items.value(1).toUtf8().trimmed());
    const auto inStationList = ParseFlag(items.value(2));
    const auto inRouteList = ParseFlag(items.value(3));
    if (items.size() == 5 && codes.contains(items[0]) && !name.isEmpty() && GetMapProgramCode(name).isEmpty() &&
        inStationList && inRouteList && items[4].contains(kDigits))
        rows_.push_back({items[0], name, *inStationList, *inRouteList, items[4].toInt()});
}

void TMapProgramTable::DetectInstalledMapPrograms(const TFolders& folders) {
    for (TMapInfo& row : rows_)
        row.Installed = IsInstalled(row.Code, folders);
}

bool TMapProgramTable::AnyMapProgramInstalled() const {
    return std::ranges::any_of(rows_, &TMapInfo::Installed);
}

QString TMapProgramTable::GetMapProgramCode(const QString& name) const {
    const auto row = std::ranges::find(rows_, name, &TMapInfo::Name);
    return row == rows_.end() ? QString() : row->Code;
}

TMapInfo TMapProgramTable::FindMapProgram(const QString& code) const {
    const auto row = std::ranges::find(rows_, code, &TMapInfo::Code);
    return row == rows_.end() ? TMapInfo() : *row;
}

QString TMapProgramTable::StationMapKind(const TSettings& settings) const {
    if (FindMapProgram(settings.CMap).InStationList)
        return settings.CMap;
    const auto first = std::ranges::find_if(rows_, &TMapInfo::InStationList);
    return first == rows_.end() ? QString() : first->Code;
}

QString TMapProgramTable::RouteMapKind(const TSettings& settings) const {
    return FindMapProgram(settings.RMap).InRouteList ? settings.RMap : QString();
}

void TMapProgramTable::ConvertMapSettings(TSettings& settings) const {
    QStringList installed{kAtlasMap, kInvMap};
    installed.removeIf([this](const QString& code) { return !IsMapProgramInstalled(code); });
    const auto convert = [](QString& value, const QStringList& codes) {
        if (value.size() == 1 && value.front().isDigit())
            value = codes.value(value.toInt(), value);
    };
    if (!installed.isEmpty())
        convert(settings.CMap, QStringList{kOwnMap} + installed);
    convert(settings.RMap, installed);
}

} // namespace norvel
