#include "foundation/text/CommaText.h"
#include "platform/Files.h"
#include "results/html/MakeHtml.h"
#include "results/html/RoutePages.h"
#include "results/html/RouteRowHtml.h"

#include <QRegularExpression>

namespace norvel {
namespace {

constexpr int kKindField = 3;
constexpr int kNameField = 4;
constexpr int kMapField = 14;
constexpr int kGuidanceField = 15;

/// The lines of one route in a print file.
struct TPrintedRoute {
    QStringList Heading;
    QList<QStringList> Rows = {};
};

QList<TPrintedRoute> SplitRoutes(const QStringList& lines) {
    QList<TPrintedRoute> routes;
    bool headingFollows = true;
    for (const QString& line : lines) {
        const QStringList fields = SplitCommaText(line);
        if (fields.isEmpty())
            break;
        if (fields[0] == u"--" || fields[0] == u"-E")
            headingFollows = true;
        else if (std::exchange(headingFollows, false))
            routes.append({fields});
        else
            routes.last().Rows.append(fields);
    }
    return routes;
}

QString Template(const TFolders& folders, const QString& name, const QString& bare) {
    return LoadTemplate(folders.InProgram("print/" + name)).value_or(bare);
}

TPlaceholders HeadingValues(const QStringList& heading) {
    const auto field = [&heading](int number) { return heading.value(number - 1); };
    const QStringList travelTime = EscapeHtml(field(2)).split(' ');
    const QString hours = R"(<font size="3" color="#cc0000">)" + travelTime.first() +
                          R"(</font><font size="3" color="#000000">時間</font>)";
    return {{"%011", EscapeHtml(field(1).left(4))},
            {"%012", EscapeHtml(field(1).mid(4, 2))},
            {"%013", EscapeHtml(field(1).mid(6, 2))},
            {"%021", travelTime.size() > 1 ? hours : QString()},
            {"%022", travelTime.last()},
            {"%031", EscapeHtml(field(3))},
            {"%041", EscapeHtml(field(4))},
            {"%051", EscapeHtml(field(5).section(' ', 1))},
            {"%061", EscapeHtml(field(6).section(' ', 1))},
            {"%071", EscapeHtml(field(7))},
            {"%081", EscapeHtml(field(8))},
            {"%091", EscapeHtml(field(9))},
            {"%EXTRA_MESSAGE", EscapeHtml(field(10))}};
}

/// The map server's words about the way, with no markup but a few plain tags.
QString SafePlaceText(const QString& html) {
    static const QRegularExpression kTag(R"(<(/?)([A-Za-z!?][^\s/>]*)[^>]*>)");
    static const QStringList kKeptTags{"br", "b", "u", "i", "p", "div"};
    QString safe;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& tag : kTag.globalMatch(html)) {
        safe += EscapeHtml(html.mid(done, tag.capturedStart() - done));
        if (const QString name = tag.captured(2).toLower(); kKeptTags.contains(name))
            safe += '<' + tag.captured(1) + name + '>';
        done = tag.capturedEnd();
    }
    return safe + EscapeHtml(html.mid(done));
}

/// The map around a station, or with the way from or to a place.
QString MakeMapHtml(const TFolders& folders, const QStringList& row) {
    const QString picture = row.value(kMapField);
    const QString guidance = row.value(kGuidanceField);
    QString fragment = Template(folders, guidance.isEmpty() ? "norikae_amap.txt" : "norikae_rmap.txt", {});
    if (picture.isEmpty())
        fragment.remove("amap");
    return FillTemplate(fragment, {{"%IMG_PATH", EncodeFilePath(picture)},
                                   {"%SIZE", picture.isEmpty() ? "WIDTH=1 HEIGHT=1" : ""},
                                   {"%STATION_NAME", EscapeHtml(row.value(kNameField))},
                                   {"%ROUTE_TXT", SafePlaceText(guidance)}});
}

QString MakeMapsHtml(const TFolders& folders, const TPrintedRoute& route) {
    QStringList start;
    QStringList goal;
    for (const QStringList& row : route.Rows) {
        if (row.value(kKindField) == u"start")
            start = row;
        else if (row.value(kKindField) == u"arrive")
            goal = row;
    }
    if (goal.size() <= kGuidanceField || (start.value(kMapField).isEmpty() && goal[kMapField].isEmpty()))
        return {};
    return MakeMapHtml(folders, start) + MakeMapHtml(folders, goal);
}

} // namespace

TWriteResult Pmakehtml::MakeRouteHtml(const QString& printFile, const QString& outputFile) const {
    const QList<TPrintedRoute> routes = SplitRoutes(ReadTextLines(printFile).value_or(QStringList()));
    if (routes.isEmpty())
        return UnreadableSource(printFile);
    const QString frame = Template(folders_, TemplateFileName.isEmpty() ? kRouteTemplate : TemplateFileName,
                                   "<table>%NORIKAE_BODY</table>");
    const QString maps = MakeMapsHtml(folders_, routes.last());
    QString pages;
    for (const TPrintedRoute& route : routes) {
        TPlaceholders values = HeadingValues(route.Heading);
        values["%MAP_BODY"] = maps;
        QString& rows = values["%NORIKAE_BODY"];
        for (const QStringList& row : route.Rows)
            rows += MakeRouteRowHtml(folders_, row);
        const QString page = FillTemplate(frame, values);
        pages +=
            &route == &routes.last() ? page : "<div style=\"page-break-after: always;\">\r\n" + page + "</div>\r\n";
    }
    const QString outer = Template(folders_, "norikae_template_f.txt", "%ROUTELIST_BODY");
    return WriteHtmlFile(outputFile, FillTemplate(outer, {{"%ROUTELIST_BODY", pages}}) + kCrLf);
}

} // namespace norvel
