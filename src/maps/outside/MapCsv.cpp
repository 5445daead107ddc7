#include "maps/outside/MapCsv.h"

#include "foundation/model/Route.h"
#include "maps/outside/MapTexts.h"
#include "stations/queries/LinkQueries.h"

namespace norvel {
namespace {

constexpr char kSignature[] = "its-moNaviImportCSV,1.0";

struct TPointStyle {
    const char* Label;
    const char* Color;
    int TextSize;

    QString Tail() const { return QString("%1,0/0/0,255/255/255,%1,%2,1,").arg(Color).arg(TextSize); }
};

TPointStyle StyleOf(TPointRole role) {
    switch (role) {
    case TPointRole::Boarding:
        return {"乗車駅", "51/102/255", 18};
    case TPointRole::LegStartAlone:
        return {"発駅", "51/102/255", 18};
    case TPointRole::Transfer:
        return {"乗り換え駅", "153/0/51", 18};
    case TPointRole::Through:
        return {"乗り入れ駅", "255/153/153", 18};
    case TPointRole::Stop:
        return {"停車駅", "255/153/153", 14};
    case TPointRole::Pass:
        return {"通過駅", "189/189/194", 14};
    case TPointRole::Alighting:
        return {"下車駅", "255/51/102", 18};
    case TPointRole::LegEndAlone:
        return {"着駅", "255/51/102", 18};
    case TPointRole::LegEnd:
        break;
    }
    return {"", "255/51/102", 18};
}

const char* LineStyleOf(TLineGroup group) {
    switch (group) {
    case TLineGroup::Commuter:
        return ",0,255/255/0";
    case TLineGroup::Walk:
        return ",1,0/0/204";
    case TLineGroup::Air:
        return ",1,0/153/204";
    case TLineGroup::Bus:
        return ",0,0/0/204";
    case TLineGroup::Jr:
    case TLineGroup::Other:
        break;
    }
    return ",0,153/0/102";
}

QString Midpoint(TLatLong from, TLatLong to) {
    const auto middle = [](int a, int b) { return (a / 100.0 + b / 100.0) / 2 + 0.05; };
    return QString::asprintf("%8.1f,%8.1f", middle(from.Longitude, to.Longitude), middle(from.Latitude, to.Latitude));
}

/// "&" stays, because replies carry character references.
QString Escaped(QString text) {
    return text.replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

QStringList CompanyBlock(const TDatabase& database, const QString& company, const QString& criteriaUrl) {
    QStringList lines{R"(<font color="#045882" size=2>)"};
    for (const QString& line : GetOperatorInfoText(database, company).split("\\n").mid(1))
        lines << Escaped(line) + "<br>";
    return lines << "<A href=\"" + Escaped(criteriaUrl) + R"(" target="ntwindow1">配信基準</A>)"
                 << "</font></td>"
                 << "</td></tr>";
}

QStringList DetailRow(const TTrafficInfoDetail& report, const TInfoDetail& detail) {
    const QString& stamp = detail.DateTime;
    const QString time = QString("%1/%2/%3 %4:%5")
                             .arg(stamp.left(4), stamp.mid(4, 2), stamp.mid(6, 2), stamp.mid(8, 2), stamp.mid(10, 2));
    return {"<tr>",
            R"(<td><font size="2">)",
            Escaped(time + ' ' + report.LineName) + "<br>",
            Escaped(detail.Text) + "<br>",
            "</font></td>",
            "</tr>"};
}

} // namespace

QStringList MakePlaceCsv(const QString& name, TLatLong position) {
    return {QString(kSignature) + ",0,0,0,1", CsvPosition(position) + ",交通,地図," + CsvText(name)};
}

QStringList MakeLegCsv(const TPlotLeg& leg) {
    QStringList rows{QString(kSignature) + ",2,0,0,1" + LineStyleOf(leg.Group)};
    for (const TPlotPoint& point : leg.Points) {
        const TPointStyle style = StyleOf(point.Role);
        if (point.Position)
            rows << CsvPosition(*point.Position) + ",,," + CsvText(point.Name) + ',' + style.Label + ",,,,,,,,,,,," +
                        style.Tail();
    }
    return rows;
}

QString ServiceIconHeader() {
    return QString(kSignature) + ",0,0,0,1";
}

QStringList MakeServiceIconRows(const TPlotLeg& leg, const QString& pagePath) {
    QStringList rows;
    std::optional<TLatLong> previous;
    for (const TPlotPoint& point : leg.Points) {
        if (!point.Position)
            continue;
        if (previous) {
            rows << Midpoint(*previous, *point.Position) + ",,,運行情報," + CsvText(leg.Line->LineName) +
                        "運行情報,,,,<a href='" + pagePath + "'>運行情報があります</a>,,,,,,,," +
                        StyleOf(point.Role).Tail();
        }
        previous = point.Position;
    }
    return rows;
}

QStringList MakeServiceInfoPage(const TTrafficInfoNotice& notice, const QStringList& ids, const TDatabase& database,
                                const QString& criteriaUrl) {
    QStringList lines{
        R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">)",
        "<html>",
        "<!-- saved from url=(0017)http://localhost/ -->",
        "<head>",
        "<title>運行情報</title>",
        "</head>",
        R"(<body bgcolor="#efefef">)",
        R"(<table cellspacing="2" cellpadding="5" width="100%" bgcolor="#ffffff" border="0" style="border:1pt solid #000099;">)",
        "<tr><td>",
        R"(<table cellspacing=0 cellpadding=3 width="100%" bgcolor="#ffffff" border=0>)",
        R"(<tr><td valign="center" nowrap bgcolor="#dbdbdb"><b><font color="#3f3f3f" size=2>Norvelタルヴォ【運行情報】</font></b></td></tr>)",
        "</table>",
        "</td></tr>",
        "<tr><td>"};
    std::optional<QString> shownCompany;
    for (const TTrafficInfoList& reports : notice) {
        for (const TTrafficInfoDetail& report : reports) {
            if (!ids.contains(report.Id) || !report.InfoDetailList)
                continue;
            if (std::exchange(shownCompany, reports.Company) != reports.Company)
                lines << CompanyBlock(database, reports.Company, criteriaUrl);
            for (const TInfoDetail& detail : *report.InfoDetailList)
                lines << DetailRow(report, detail);
        }
    }
    return lines
           << R"x(<tr><td valign="top" align="center"><a href="javascript:history.back()"><font size=2>もどる</font></a><br></td></tr>)x"
           << "</table>"
           << "</body>"
           << "</html>";
}

} // namespace norvel
