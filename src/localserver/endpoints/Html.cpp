#include "localserver/endpoints/Html.h"

#include "platform/Codec.h"

namespace norvel::localserver {
namespace {

TReply Document(const QString& title, const QString& style, const QString& body) {
    const QString html = QString("<!DOCTYPE html>\r\n<html lang=\"ja\"><head>"
                                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
                                 "<title>%1</title><style>%2</style></head>\r\n<body>%3</body></html>\r\n")
                             .arg(title.toHtmlEscaped(), style, body);
    return {EncodeCp932(html), "text/html; charset=Shift_JIS"};
}

} // namespace

QString HtmlParagraph(const QString& text) {
    return "<p>" + text.toHtmlEscaped() + "</p>\r\n";
}

QString HtmlLink(const QString& address, const QString& text) {
    return QString("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

QString HtmlTable(const QList<QStringList>& rows) {
    QString html = "<table>\r\n";
    for (const QStringList& row : rows) {
        const QString tag = &row == &rows.front() ? "th" : "td";
        html += "<tr>";
        for (const QString& cell : row)
            html += QString("<%1>%2</%1>").arg(tag, cell.toHtmlEscaped());
        html += "</tr>\r\n";
    }
    return html + "</table>\r\n";
}

TReply HtmlPage(const QString& title, const QString& body) {
    constexpr char kStyle[] =
        "body{font-family:sans-serif;line-height:1.7;max-width:46em;margin:2em auto;padding:0 1em;color:#222}"
        "h1{font-size:1.4em;border-bottom:2px solid #2b6cb0}table{border-collapse:collapse;margin:1em 0}"
        "th,td{border:1px solid #ccd;padding:.2em .8em;text-align:left}th{background:#e6edff}img{max-width:100%}";
    return Document(title + " - Norvel", kStyle, "<h1>" + title.toHtmlEscaped() + "</h1>\r\n" + body);
}

TReply HtmlStrip(const QString& body, int width, int height) {
    TReply reply = Document("Norvel", "body{margin:4px;font-size:12px;color:#333}p{margin:2px}", body);
    reply.Headers = {{"X-NORVEL-WIDTH", std::to_string(width)}, {"X-NORVEL-HEIGHT", std::to_string(height)}};
    return reply;
}

} // namespace norvel::localserver
