#include "results/html/RouteRowHtml.h"

#include "results/html/HtmlText.h"

#include <QUrl>

namespace norvel {
namespace {

// In these patterns "{n}" stands for field n of the row, counted from 1.

constexpr char kEndRow[] = R"(<tr>
<td class="time" nowrap width="98"><font color="{timeColor}">{2}</font></td>
{symbol}
<td class="station" width="241">{5}</td>
<td width="95"></td>
<td align="center" width="30"></td>
<td align="center" width="12">{band}</td>
<td width="85"></td>
</tr>
)";

constexpr char kLegRow[] = R"(<tr>
<td width="98">&nbsp;</td>
<td class="tr_img_position" nowrap width="60"><img src="{means}" alt="" height="21" width="21"></td>
<td class="line" align="left" width="241">{5}　{9}</td>
<td class="require" align="right" nowrap width="95">{6}</td>
<td align="center" nowrap width="30">{pass}</td>
<td align="center" width="12">{band}</td>
<td  class="fare" align="right" nowrap width="85">{8}{charge}</td>
</tr>
)";

constexpr char kChangeRow[] = R"(<tr>
<td class="time" nowrap width="98"><font color="#330099">{1}</font><br><font color="#990000">{3}</font></td>
{symbol}
<td class="station" width="241">{5}</td>
<td width="95"></td>
<td align="center" width="30"></td>
<td width="12"  align="center">{band}</td>
<td width="85"></td>
</tr>
)";

constexpr char kStopFrameRow[] = R"(<tr>
<td width="98"></td>
{symbol}
<td align="left" width="241"></td>
<td align="right" nowrap width="95"></td>
<td align="center" nowrap width="30"></td>
<td align="center" nowrap width="12">{band}</td>
<td align="right" nowrap width="85"></td>
</tr>
)";

constexpr char kStopRow[] = R"(<tr>
<td width="98"></td>
{symbol}
<td class="tochu" align="left" width="241">{5}</td>
<td class="require" align="right" nowrap width="95"></td>
<td align="center" nowrap width="30"></td>
<td align="center" nowrap width="12">{band}</td>
<td class="fare" align="right" nowrap width="85"></td>
</tr>
)";

constexpr char kStartSymbol[] = R"(<div class="start_1">
<div class="start_4"><img src="{icon}" alt=""></div>
<div class="start_3" style="border-left:solid 6px {lower};"></div>)";

constexpr char kArrivalSymbol[] = R"(<div class="arrive_1">
<div class="arrive_3" style="border-left:solid 6px {upper};"></div>
<div class="arrive_4"><img src="{icon}" alt=""></div>)";

constexpr char kChangeSymbol[] = R"(<div class="nori_kae_1">
<div class="nori_kae_2 nori_kae_COLOR" style="border-color:{upper};"></div>
<div class="nori_kae_3 nori_kae_COLOR" style="border-color:{lower};"></div>
<div class="nori_kae_4"><img src="{icon}" alt=""></div>)";

constexpr char kThroughSymbol[] = R"(<div class="nori_ire_1">
<div class="nori_ire_2" style="border-left:solid 10px {upper};"></div>
<div class="nori_ire_3" style="border-left:solid 10px {lower};"></div>
<div class="nori_ire_4"><img src="{icon}" alt=""></div>)";

QString StencilSymbol(const char* styleClass, int height) {
    return QString(R"(<div class="%1B" >
<div class="%1" style="border-left:solid 50px {upper};"></div>
<div class="%1"><img src="{icon}" width="51" height="%2"></div>)")
        .arg(styleClass)
        .arg(height);
}

/// How a kind of row is written.
struct TRowForm {
    const char* Kind; ///< what field 4 contains
    const char* Row;
    QString Symbol;
    int BandHeight;
};

bool IsMeansIcon(const QString& picture) {
    return std::ranges::any_of(
        std::array{"senro.", "lm_bike.", "lm_bus.", "lm_car.", "lm_taxi.", "jr.", "etc.", "sky.", "walk.", "bus."},
        [&](const char* name) { return picture.contains(name, Qt::CaseInsensitive); });
}

const TRowForm* FindRowForm(const QString& kind) {
    static const TRowForm kLeg{"", kLegRow, {}, 24};
    static const TRowForm kStations[] = {
        {"start", kEndRow, kStartSymbol, 34},
        {"arrive", kEndRow, kArrivalSymbol, 34},
        {"norikae_yes", kChangeRow, kChangeSymbol, 34},
        {"norikae_no", kChangeRow, kThroughSymbol, 34},
        {"totyu_eki_body_top", kStopFrameRow, StencilSymbol("to_s", 16), 13},
        {"totyu_eki_body_skip", kStopRow, StencilSymbol("to_m", 16), 16},
        {"totyu_eki_body_stop", kStopRow, StencilSymbol("to_m", 16), 16},
        {"totyu_eki_body_bottom", kStopFrameRow, StencilSymbol("to_s", 18), 13},
    };
    for (const TRowForm& form : kStations) {
        if (kind.contains(form.Kind))
            return &form;
    }
    return IsMeansIcon(kind) ? &kLeg : nullptr;
}

QString PictureAddress(const TFolders& folders, const QString& name) {
    return "file://" + EncodeFilePath(folders.InProgram("bmp/" + name));
}

QString PictureTag(const TFolders& folders, const QString& name, int width, int height) {
    if (name.isEmpty())
        return {};
    return "<img src=\"" + PictureAddress(folders, name) +
           QString(R"(" alt="" height="%1" width="%2">)").arg(height).arg(width);
}

QString MakeStationSymbolCell(const QString& pattern, const QString& upper, const QString& lower,
                              const QString& picture) {
    const TPlaceholders values{
        {"{upper}", SafeHtmlColor(upper)}, {"{lower}", SafeHtmlColor(lower)}, {"{icon}", picture}};
    return "<td align=\"center\" nowrap width=\"60\">\n" + FillTemplate(pattern, values) + "\n</div></td>";
}

QString ChargeHtml(const QString& fare, const QString& charge) {
    if (charge.isEmpty())
        return {};
    return (fare.isEmpty() ? "" : "<BR>") + ("<FONT COLOR=\"#ff0000\">" + EscapeHtml(charge) + "</FONT>");
}

} // namespace

QString MakeRouteRowHtml(const TFolders& folders, const QStringList& fields) {
    const auto field = [&fields](int number) { return fields.value(number - 1); };
    const TRowForm* form = FindRowForm(field(4));
    if (!form)
        return {};
    TPlaceholders values{
        {"{timeColor}", field(4).contains("start") ? "#990000" : "#330099"},
        {"{symbol}", MakeStationSymbolCell(form->Symbol, field(12), field(13), PictureAddress(folders, field(14)))},
        {"{means}", PictureAddress(folders, field(4))},
        {"{pass}", PictureTag(folders, field(7), 24, 24)},
        {"{band}", PictureTag(folders, field(10), 9, form->BandHeight)},
        {"{charge}", ChargeHtml(field(8), field(11))},
    };
    for (const int number : {1, 2, 3, 5, 6, 8, 9})
        values[QString("{%1}").arg(number)] = EscapeHtml(field(number));
    return FillTemplate(form->Row, values).replace('\n', kCrLf);
}

QString EncodeFilePath(const QString& path) {
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

} // namespace norvel
