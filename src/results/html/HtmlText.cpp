#include "results/html/HtmlText.h"

#include "platform/Codec.h"
#include "platform/Files.h"

#include <QRegularExpression>

#include <QFileInfo>

#include <cerrno>

namespace norvel {

QString EscapeHtml(QString text) {
    return text.replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

QString KeepWordsWhole(const QString& html) {
    constexpr char kJoiner[] = "&#8288;";
    const auto isSpace = [](QChar c) { return c == ' ' || c == QChar(0x3000) || c == '\r' || c == '\n' || c == '\t'; };
    QString joined;
    joined.reserve(html.size() * 2);
    bool inWord = false;
    bool previousWide = false;
    for (qsizetype at = 0; at < html.size();) {
        // One unit: a character reference, a surrogate pair or a single character.
        qsizetype length = 1;
        if (html[at] == '&') {
            const qsizetype end = html.indexOf(';', at);
            if (end > at && end - at <= 10)
                length = end - at + 1;
        } else if (html[at].isHighSurrogate() && at + 1 < html.size() && html[at + 1].isLowSurrogate())
            length = 2;
        const bool space = length == 1 && isSpace(html[at]);
        // Letters and digits of the ASCII range break only at spaces already.
        const bool wide = length > 1 || html[at].unicode() >= 0x80;
        if (inWord && !space && (wide || previousWide))
            joined += kJoiner;
        joined += html.mid(at, length);
        inWord = !space;
        previousWide = wide;
        at += length;
    }
    return joined;
}

QString SafeHtmlColor(const QString& color) {
    static const QRegularExpression kColor(QRegularExpression::anchoredPattern("#[0-9A-Fa-f]{6}"));
    return kColor.match(color).hasMatch() ? color : "#000000";
}

std::optional<QString> LoadTemplate(const QString& path) {
    const std::optional<QStringList> lines = ReadTextLines(path);
    return lines ? std::optional<QString>(lines->join(kCrLf) + kCrLf) : std::nullopt;
}

QString FillTemplate(const QString& text, const TPlaceholders& values) {
    if (values.isEmpty())
        return text;
    QStringList names; // in falling order, which tries a name before any that it begins with
    for (const QString& name : values.keys())
        names.prepend(QRegularExpression::escape(name));
    QString page;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : QRegularExpression(names.join('|')).globalMatch(text)) {
        page += text.mid(done, match.capturedStart() - done) + values[match.captured()];
        done = match.capturedEnd();
    }
    return page + text.mid(done);
}

TWriteResult UnreadableSource(const QString& path) {
    return TWriteFailure{path, QFileInfo::exists(path) ? EILSEQ : ENOENT};
}

TWriteResult WriteHtmlFile(const QString& path, const QString& html) {
    return WriteFileBytes(path, EncodeCp932(html));
}

} // namespace norvel
