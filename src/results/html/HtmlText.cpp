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
