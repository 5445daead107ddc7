#include "results/text/ResultText.h"

#include "foundation/text/Numbers.h"
#include "results/route/RouteTexts.h"
#include "results/text/LegLines.h"
#include "results/text/ReductionText.h"
#include "stations/StationData.h"
#include "stations/queries/LinkQueries.h"

namespace norvel {
namespace {

constexpr int kPassFareWidth = 8;

QString DashLine() {
    return QString(76, '-');
}

QString DateLine(const TCondition& condition, TTimeKind timeKind) {
    const QString date = LongDateText(*condition.Date);
    if (timeKind == TTimeKind::LastTrain)
        return date + " 終電";
    return date + TimeText(*condition.Time) + (timeKind == TTimeKind::Arrival ? " 到着" : " 出発");
}

QStringList ConditionLines(const TCondition& condition, TResultTextKind kind, TTimeKind timeKind) {
    const bool namesVias = condition.StationViaList || kind == TResultTextKind::Transit;
    return {kind == TResultTextKind::Calendar ? "Norvel　経路検索結果" : "Norvel　テキスト表示画面",
            "検索条件",
            DateLine(condition, timeKind),
            "乗車駅　" + condition.StationFrom->StationName,
            "下車駅　" + condition.StationTo->StationName,
            namesVias ? "経由駅　" + ViaNames(condition).join(',') : QString(),
            DashLine()};
}

/// None when a fare is malformed.
QStringList PassFareLines(const TRoute& route) {
    const TCommuterFareList* fares = route.FindCommuterFareList("business");
    if (!fares || fares->IsEmpty())
        return {};
    QStringList lines{"定期料金"};
    for (const TCommuterFare& fare : *fares) {
        if (!ParseInt(fare.Fare))
            return {};
        lines << fare.Term + MoneyText(fare.Fare).rightJustified(kPassFareWidth) + "円";
    }
    return lines << DashLine();
}

QStringList RouteLines(const TCondition& condition, const TRoute& route, TResultTextKind kind,
                       const TResultTextOptions& options) {
    const bool transit = kind == TResultTextKind::Transit;
    QStringList lines = PassFareLines(route);
    lines << (options.TimeKind == TTimeKind::LastTrain ? "終電案内結果" : "乗り換え案内結果");
    lines << condition.StationFrom->StationName + ' ' + ClockText(*route.LineList->First().StationFrom) + "発 － " +
                 condition.StationTo->StationName + ' ' + ClockText(*route.LineList->Last().StationTo) + "着";
    if (!transit)
        lines << QString();
    lines << "乗り換え回数：" + QString::number(route.GetTransferCount()) + "回";
    lines << "所要時間：" + TravelTimeText(*route.Time);
    if (const QString fare = ShownFareYen(route, options.PassMode); !fare.isEmpty())
        lines << "料金：" + fare;
    lines << LegLines(route, options.PassMode, transit ? TLegDetail::IntermediateStations : TLegDetail::Charges,
                      ToQDate(condition.Date));
    if (HasShortTransferTime(route))
        lines << QString() << kShortTransferNotice;
    return lines;
}

QString AirlineName(const TDatabase& database, const QString& code) {
    const TChoices airlines = ListAirlines(database);
    const auto found = std::ranges::find(airlines, code, &TChoice::Code);
    if (found != airlines.end())
        return found->Name;
    return airlines.empty() ? "指定なし" : airlines.front().Name;
}

QString RequestLine(const TDatabase& database, const THashString& request, const QString& passSection) {
    // `names` stand at the numbers that the parameter takes.
    const auto choice = [&request](const char* key, const QStringList& names) {
        const QString name = names.value(ParseIntOr(request.Get(key), -1));
        return name.isEmpty() ? name : name + "、";
    };
    QString line = "経由駅で乗り換える　" + choice("CV", {"指定なし", "指定"});
    line += "検索優先　" + choice("RP", {"時間", "料金", "乗り換え回数"});
    line += "100Km以下の有料特急　" + choice("EP", {"利用しない", "利用する"});
    line += "航空機の優先　" + AirlineName(database, request.Get("AIR")) + "、";
    line += "料金表示優先　" + choice("DC", {"自由席", "指定席"});
    line += "乗り換え待ち時間の設定　" + choice("TP", {"ふつう", "ゆっくり", "せかせか", "", "もっとゆっくり"});
    line += "表示出力数　" + request.Get("PN") + "、";
    return line + "定期利用区間　" + passSection + "、";
}

QStringList LegendLines() {
    return {DashLine(),
            "記号の説明",
            "※駅名記号",
            "●：乗車駅、■：下車駅、○：乗り換え駅、↓：乗り入れ駅",
            "駅名の後ろの[定期]は定期利用区間の駅を表します。",
            "※発着時刻記号",
            "無印・実際の発車時刻表に基づいた時刻です。",
            "△印・主要駅の発車時刻表から標準所要時間を使って推定した発着時刻です。",
            "??印・サポート外区間を表しています。??印の路線は実際に乗車地等で運行有無を含めご確認ください。",
            "特急料金",
            "寝台列車は基本的にＢ寝台相当（約6000円）を案内していますが、利用する寝台施設により料金が異なりますので、",
            "駅窓口で寝台券の料金をご確認の上お求めください。",
            QString(),
            DashLine()};
}

} // namespace

QStringList BuildResultText(const TResultContext& context, const TTrainDoc& document, int routeIndex,
                            TResultTextKind kind, const TResultTextOptions& options) {
    QStringList lines = ConditionLines(*document.Condition, kind, options.TimeKind);
    lines << RouteLines(*document.Condition, document.RouteList->GetItem(routeIndex), kind, options);
    lines << QString() << "その他条件";
    lines << RequestLine(context.Stations.Database(), document.SearchParams, options.PassSection);
    lines << LegendLines() << SignatureLines(options.HomePage);
    return options.Reduce ? ReduceResultText(context.Folders, lines) : lines;
}

QStringList WriteRouteDigest(const TFolders& folders, const TRoute& route, bool passMode, const QDate& searchDate) {
    return ReduceResultText(folders, LegLines(route, passMode, TLegDetail::None, searchDate));
}

QStringList SignatureLines(const QString& homePage) {
    return {"Norvelタルヴォ", homePage};
}

} // namespace norvel
