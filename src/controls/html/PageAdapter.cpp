#include "controls/html/PageAdapter.h"

#include <QRegularExpression>

#include "controls/html/StationSymbol.h"

namespace norvel {
namespace {

constexpr int kBaseFontPixels = 12;

using TMatch = QRegularExpressionMatch;

QRegularExpression Pattern(const char* pattern) {
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
}

template <typename TRewrite>
QString Rewrite(const QString& text, const QRegularExpression& pattern, TRewrite rewrite) {
    QString result;
    qsizetype done = 0;
    for (const TMatch& match : pattern.globalMatch(text)) {
        result += QStringView(text).mid(done, match.capturedStart() - done);
        result += rewrite(match);
        done = match.capturedEnd();
    }
    return result + text.mid(done);
}

QString InlineStyleSheets(const QString& html, const TStyleSheetReader& read) {
    static const auto kLink = Pattern(R"(<link\b[^>]*\bhref\s*=\s*["']([^"'>]*)["'][^>]*>)");
    return Rewrite(html, kLink, [&](const TMatch& link) -> QString {
        if (!link.captured().contains("stylesheet", Qt::CaseInsensitive))
            return {};
        return "<style>" + read(link.captured(1)).remove('<') + "</style>";
    });
}

QString AdaptStyleSheets(const QString& html) {
    static const auto kStyle = Pattern(R"(<style\b[^>]*>(.*?)</style>)");
    static const auto kPercentSize = Pattern(R"(font-size\s*:\s*(\d+)%)");
    static const auto kDepartureSelector = Pattern(R"(\bdiv\.tm\b)");
    return Rewrite(html, kStyle, [](const TMatch& style) -> QString {
        const QString rules = style.captured(1).remove("<!--").remove("-->").replace(kDepartureSelector, ".tm");
        return "<style>" +
               Rewrite(rules, kPercentSize,
                       [](const TMatch& size) {
                           return QString("font-size:%1px")
                               .arg(qMax(1, qRound(kBaseFontPixels * size.captured(1).toDouble() / 100)));
                       }) +
               "</style>";
    });
}

QString FloatDepartures(const QString& html) {
    static const auto kWidth = Pattern(R"(\.tm\s*\{[^}]*?(?<![-\w])(?:min-)?width\s*:\s*(\d+)px)");
    static const auto kDeparture = Pattern(R"(<div class="tm"[^>]*>(.*?)</div>\s*)");
    const TMatch width = kWidth.match(html);
    const QString opening = R"(<table style="float:left" cellspacing="0" cellpadding="0"><tr><td class="tm" nowrap)" +
                            (width.hasMatch() ? " width=\"" + width.captured(1) + "\">" : QString(">"));
    return Rewrite(html, kDeparture, [&](const TMatch& departure) -> QString {
        return opening + departure.captured(1) + "</td></tr></table>";
    });
}

QString DrawSymbolCells(const QString& html) {
    static const auto kCell =
        Pattern(R"x(<div class="(start_1|arrive_1|nori_kae_1|nori_ire_1|to_sB|to_mB)"\s*>(.*?)\s*</td>)x");
    static const auto kBarColor = Pattern(R"((?:border-color:|border-left:solid \d+px )([^;"]*))");
    static const auto kPicture = Pattern(R"x(<img src="([^"]*)")x");
    return Rewrite(html, kCell, [](const TMatch& cell) -> QString {
        const QString kind = cell.captured(1);
        const QString content = cell.captured(2);
        QList<QColor> colors;
        for (const TMatch& bar : kBarColor.globalMatch(content))
            colors.append(QColor(bar.captured(1).trimmed()));
        TStationSymbol symbol;
        symbol.Picture = kPicture.match(content).captured(1);
        symbol.Stencil = kind.startsWith("to_");
        symbol.BarWidth = kind == "nori_ire_1" ? 10 : 6;
        if (kind != "start_1")
            symbol.Upper = colors.value(0);
        if (kind != "arrive_1")
            symbol.Lower = colors.value(colors.size() - 1);
        return "<img src=\"" + symbol.Address().toHtmlEscaped() + "\" style=\"vertical-align:middle\"></td>";
    });
}

} // namespace

QString AdaptPage(const QString& html, const TStyleSheetReader& readStyleSheet) {
    return DrawSymbolCells(FloatDepartures(AdaptStyleSheets(InlineStyleSheets(html, readStyleSheet))));
}

} // namespace norvel
