#include "foundation/calendar/Dates.h"
#include "foundation/text/Numbers.h"
#include "localserver/Addresses.h"
#include "localserver/endpoints/Html.h"
#include "localserver/endpoints/LinkStore.h"
#include "localserver/endpoints/RouteRequest.h"
#include "localserver/endpoints/Weather.h"
#include "localserver/maps/MapImage.h"
#include "localserver/network/ServiceStatus.h"
#include "platform/Codec.h"

// What the suite shows in a browser: help, the pages behind its links, and the strip under the main window.
namespace norvel::localserver {
namespace {

constexpr int kHttpNotFound = 404;
constexpr int kLinkDays = 7;
constexpr int kStripWidth = 600;
constexpr int kStripHeight = 72;
constexpr QSize kPageMapSize(720, 540);

/// A page whose text does not depend on the network; paragraphs are separated by line breaks.
struct THelpPage {
    const char* Name;
    const char* Title;
    const char* Text;
};

constexpr THelpPage kHelpPages[] = {
    {"help.cgi", "ヘルプ",
     "乗り換え：乗車駅と下車駅を、漢字・ひらがな・ローマ字で入力して候補から選び、日時を決めて「検索」を押します。経由駅は４つまで指定できます。\n"
     "結果の路線名を押すと列車の時刻表が開き、時刻の横のボタンで前後の列車や乗り換え時間を選び直せます。\n"
     "時刻表・バス・飛行機：それぞれのページで駅、バス停、空港を選んで検索します。\n"
     "一度検索した結果は検索履歴に残り、オフラインでも表示できます。"},
    {"help-landmark.cgi", "ランドマークについて",
     "自宅や勤務先など、駅ではない場所を登録しておくと、乗車駅や下車駅の代わりに使えます。\n検索では、登録した最寄駅のうち最も都合のよい駅が選ばれます。"},
    {"help-landmark-add.cgi", "ランドマークの登録",
     "名前とよみ、最寄駅（３駅まで）と、駅までの手段・時間・料金を入力します。\n位置を登録すると、結果画面に駅からの地図が表示されます。"},
    {"help-palette.cgi", "駅検索パレット",
     "地図ソフトで場所を決めると、指定した範囲にある駅が近い順に表示されます。駅を選んで「設定」を押してください。"},
    {"help-about-exitinfo.cgi", "乗車位置について",
     "降りる駅の階段に近い車両を、進行方向の先頭から数えて案内します。号車番号ではありません。\n編成の長さが複数ある路線では、編成ごとに表示します。"},
    {"help-map-support.cgi", "地図について",
     "Norvel地図は、駅の位置と路線から描いた略図です。道路や建物は載っていません。\n対応する地図ソフトがあれば、オプションで連携先に選べます。"},
    {"gadget.cgi", "ガジェット",
     "ガジェットは、デスクトップから駅名の検索と乗り換え検索を呼び出す小さな部品です。このサーバーは配布していません。"},
    {"program.cgi", "プログラムの更新",
     "このサーバーはプログラムを配布していません。新しい版は、入手したところから入れ直してください。"},
    {"reserve.cgi", "空席照会", "このサーバーは予約を扱っていません。空席は航空会社にお問い合わせください。"},
    {"hotel.cgi", "宿泊予約", "このサーバーは宿泊の情報を持っていません。"},
};

QString LineNames(const TNetwork& network, const TNetStation& station) {
    QStringList names;
    for (const int line : station.Lines)
        names += network.Lines[line].Name;
    return names.join("、");
}

QString NeighboursText(const TNetwork& network, TPosition position, int except) {
    QStringList parts;
    for (const int station : network.NearestStations(position, 4))
        if (station != except)
            parts += network.Stations[station].Name + "（" +
                     DistanceText(DistanceKm(position, network.Stations[station].Position)) + "）";
    return "近くの駅・停留所：" + parts.join("、");
}

QString NoticesHtml(const TNetwork& network) {
    QString html;
    for (const QString& notice : network.Notices)
        html += HtmlParagraph(notice);
    return html;
}

TReply TopPage(const TContext& context, const TRequest&) {
    const TNetwork& network = context.Network;
    constexpr char kFormat[] = "yyyy年M月d日";
    QString body =
        NoticesHtml(network) +
        HtmlTable({{"データの版", "有効期間", "駅・停留所", "路線"},
                   {network.Version.toString(kFormat),
                    network.Calendar.First.toString(kFormat) + "～" + network.Calendar.Last.toString(kFormat),
                    QString::number(network.Stations.size()), QString::number(network.Lines.size())}});
    for (const THelpPage& page : kHelpPages)
        if (QString(page.Name).startsWith("help"))
            body += HtmlLink(PageAddress(context.Origin, page.Name), page.Title) + "<br>";
    return HtmlPage("Norvel ローカルサーバー", body);
}

TReply SupportPage(const TContext& context, const TRequest&) {
    QList<QStringList> rows{{"エリア", "路線"}};
    for (const TStatusArea& area : StatusAreas()) {
        QStringList names;
        for (const TNetLine& line : context.Network.Lines)
            if (StatusAreaOf(context.Network, line).Code == area.Code)
                names += line.Name;
        rows.append({area.Name, names.isEmpty() ? "なし" : names.join("、")});
    }
    return HtmlPage("運行情報のサポート範囲", NoticesHtml(context.Network) + HtmlTable(rows));
}

/// Each link names its station in a way of its own.
std::optional<int> LinkedStation(const TContext& context, const TRequest& request) {
    for (const char* key : {"eki", "stationcd", "ST"})
        if (request.Has(key))
            return StationParameter(context, request, key);
    return context.Network.FindStationNamed(request.Text("st"));
}

TReply UnknownStationPage() {
    return HtmlPage("駅の情報", HtmlParagraph("この場所の情報はありません。"));
}

QString MapHtml(const TNetwork& network, TPosition centre) {
    const QByteArray png = DrawMap(network, ViewAround(centre, kPageMapSize, 1), centre, std::nullopt);
    return "<img alt=\"地図\" src=\"data:image/png;base64," + QString::fromLatin1(png.toBase64()) + "\">";
}

TReply StationPage(const TContext& context, const TRequest& request) {
    const TNetwork& network = context.Network;
    const TPosition place{request.Text("Lat").toInt() / kUnitsPerDegree, request.Text("Lon").toInt() / kUnitsPerDegree};
    const std::optional<int> index = LinkedStation(context, request);
    if (!index && (place.Latitude <= 0 || place.Latitude > kHighestLatitude))
        return UnknownStationPage();
    if (!index)
        return HtmlPage("地図", HtmlParagraph(NeighboursText(network, place, kPlace)) + MapHtml(network, place));
    const TNetStation& station = network.Stations[*index];
    return HtmlPage(station.Name + "（" + station.Reading.section(';', 0, 0) + "）",
                    HtmlParagraph("路線：" + LineNames(network, station)) +
                        HtmlParagraph(NeighboursText(network, station.Position, *index)) +
                        MapHtml(network, station.Position) +
                        HtmlParagraph("このサーバーは、出口やお店の情報を持っていません。"));
}

TReply WeatherPage(const TContext& context, const TRequest& request) {
    const std::optional<int> index = LinkedStation(context, request);
    if (!index)
        return UnknownStationPage();
    const TNetStation& station = context.Network.Stations[*index];
    QList<QStringList> rows{{"日付", "天気", "降水確率", "最低", "最高"}};
    for (const TForecast& day : ForecastsFor(station, context.Now.date()))
        rows.append({day.Date.toString("M月d日"), WeatherText(day.Code),
                     QString::number(std::ranges::max(day.RainChance)) + "％", QString::number(day.Low) + "℃",
                     QString::number(day.High) + "℃"});
    return HtmlPage(station.Name + "の天気",
                    HtmlParagraph("この天気は表示を試すための架空のものです。予報ではありません。") + HtmlTable(rows));
}

/// The programs link to "route.cgi?id=ID"; links given out before that read "route.cgi?ID".
QString SharedRouteHtml(const TContext& context, const TRequest& request) {
    const QDate today = context.Now.date();
    if (!request.Text("id").isEmpty())
        return context.Links.Find(request.Text("id"), today);
    for (const QString& key : request.Keys())
        if (request.Text(key).isEmpty())
            if (QString html = context.Links.Find(key, today); !html.isEmpty())
                return html;
    return {};
}

TReply SharedRoutePage(const TContext& context, const TRequest& request) {
    const QString html = SharedRouteHtml(context, request);
    return HtmlPage("経路", html.isEmpty() ? HtmlParagraph("この経路は保存期間を過ぎました。")
                                           : html + NoticesHtml(context.Network));
}

QString RouteHtml(const TNetwork& network, const TRouteRequest& search, const TPlannedRoute& route) {
    const auto name = [&](int station, const TJourneyEnd& end) {
        return station == kPlace ? end.Name : network.Stations[station].Name;
    };
    // A time on another day than the one before it, the search's at first, tells its date.
    int shownDay = 0;
    const auto time = [&](int minutes) {
        const int day = DayOffsetOf(minutes);
        const QString date = day == shownDay ? QString() : search.Query.Date.addDays(day).toString("（M月d日）");
        shownDay = day;
        return ClockText(minutes) + date;
    };
    QList<QStringList> rows{{"出発", "路線", "到着"}};
    for (const TLeg& leg : route.Legs)
        rows.append({time(leg.Departure) + ' ' + name(leg.From, search.Start),
                     leg.Ride ? network.Lines[leg.Line].Name : leg.Means,
                     time(leg.Arrival) + ' ' + name(leg.To, search.Goal)});
    const QString fare = route.Fare.Known ? "　" + FormatMoney(route.Fare.Total()) + "円" : QString();
    return HtmlParagraph(
               QString("%1　%2 → %3%4")
                   .arg(search.Query.Date.toString("yyyy年M月d日"), search.Start.Name, search.Goal.Name, fare)) +
           HtmlTable(rows);
}

} // namespace

TReply AnswerPage(const TContext& context, const TRequest& request) {
    static const std::map<QString, TReply (*)(const TContext&, const TRequest&)> kPages{
        {"", TopPage},
        {"top.cgi", TopPage},
        {"top-info.cgi", TopPage},
        {"data.cgi", TopPage},
        {"linestatus_support.cgi", SupportPage},
        {"weather.cgi", WeatherPage},
        {"route.cgi", SharedRoutePage},
        {"map.cgi", StationPage},
        {"spot.cgi", StationPage},
        {"websearch.cgi", StationPage},
    };
    const QString name = request.Path().section('/', -1);
    if (const auto page = kPages.find(name); page != kPages.end())
        return page->second(context, request);
    for (const THelpPage& page : kHelpPages) {
        if (name != page.Name)
            continue;
        QString body;
        for (const QString& paragraph : QString(page.Text).split('\n'))
            body += HtmlParagraph(paragraph);
        return HtmlPage(page.Title, body);
    }
    TReply missing = HtmlPage("ページが見つかりません", HtmlLink(context.Origin + '/', "トップページへ"));
    missing.HttpStatus = kHttpNotFound;
    return missing;
}

TReply AnswerWebPush(const TContext& context, const TRequest& request) {
    TRouteRequest search = ReadRouteRequest(context, request);
    if (search.Status != TDocStatus::Found)
        request.Refuse("SF, ST or SV");
    const std::vector<TPlannedRoute> routes = FindRoutes(context.Network, request, search);
    // A follow-up has one route, whatever its number was in the list.
    const int number = routes.size() == 1 ? 1 : request.Integer("WPNM", 1, int(routes.size()), 1);
    if (routes.empty())
        request.Refuse("WPNM");
    const QDate expiry = context.Now.date().addDays(kLinkDays);
    TReplyWriter out;
    out.Head(context.Now);
    {
        const auto data = out.Block("/DATA", "/EOD");
        out.Field("ID", context.Links.Add(RouteHtml(context.Network, search, routes[number - 1]), expiry,
                                          context.Now.date()));
        out.Field("EXPIRE_DATE", FormatDate(expiry));
    }
    return out.Reply();
}

TReply AnswerAreaMatch(const TContext& context, const TRequest& request) {
    const TNetwork& network = context.Network;
    const std::optional<int> index = StationParameter(context, request, "st");
    if (!index)
        return HtmlStrip("<p><b>この場所の周辺</b></p>" +
                             HtmlParagraph(NeighboursText(network, PositionParameters(request, "lat", "lon"), kPlace)),
                         kStripWidth, kStripHeight);
    const TNetStation& station = network.Stations[*index];
    return HtmlStrip(QString("<p><b>%1</b>（%2）　%3</p>")
                             .arg(station.Name.toHtmlEscaped(), station.Reading.section(';', 0, 0).toHtmlEscaped(),
                                  Prefectures()[station.Prefecture - 1].Name) +
                         HtmlParagraph("路線：" + LineNames(network, station)) +
                         HtmlParagraph(NeighboursText(network, station.Position, *index)),
                     kStripWidth, kStripHeight);
}

TReply AnswerAdvertisement(const TContext& context, const TRequest&) {
    return HtmlStrip(NoticesHtml(context.Network), kStripWidth, kStripHeight);
}

TReply AnswerAirportLinks(const TContext& context, const TRequest& request) {
    QString items;
    for (const char* key : {"sf", "st"}) {
        const std::optional<int> index = StationParameter(context, request, key);
        if (!index)
            request.Refuse(key);
        const TNetStation& airport = context.Network.Stations[*index];
        for (const auto& [title, page] :
             {std::pair("の交通と地図", "map.cgi?ST="), std::pair("の天気", "weather.cgi?eki=")})
            items += QString("<item><title>%1</title><link>%2</link></item>\r\n")
                         .arg(airport.Name.toHtmlEscaped() + title,
                              PageAddress(context.Origin, page) + QString::number(airport.Code));
    }
    const QString feed = QString("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<rss version=\"2.0\"><channel>\r\n"
                                 "<title>空港情報</title><link>%1/</link>\r\n%2</channel></rss>\r\n")
                             .arg(context.Origin, items);
    return {EncodeCp932(feed), "application/rss+xml; charset=Shift_JIS"};
}

} // namespace norvel::localserver
