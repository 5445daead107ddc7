#include "results/html/ErrorHtmlCreate.h"

#include "results/html/HtmlText.h"
#include "results/timetable/DayKinds.h"
#include "server/net/ServerErrors.h"

namespace norvel {
namespace {

constexpr char kErrorPage[] = "<HTML>\r\n\t<HEAD>\r\n"
                              "\t\t<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
                              "\t\t<TITLE>ERROR</TITLE>\r\n@CSSFile\r\n\t</HEAD>\r\n"
                              "\t<BODY oncontextmenu=\"return false\">\r\n@Message\r\n\t</BODY>\r\n</HTML>\r\n";

} // namespace

void CreateErrorHtml(const QString& outputFile, const QString& message, const QStringList& styleSheets,
                     const QString& templateText) {
    QString links;
    for (const QString& name : styleSheets)
        links += "\t\t<LINK id=\"CSS\" rel=\"STYLESHEET\" type=\"TEXT/CSS\" href=\"" + name + "\">" + kCrLf;
    QString page = templateText.isEmpty() ? kErrorPage : templateText;
    page.replace("@CSSFile\r\n", links, Qt::CaseInsensitive).replace("@Message", message, Qt::CaseInsensitive);
    if (!WriteHtmlFile(outputFile, page))
        throw FileCreationError(outputFile);
}

void CreateNoServiceHtml(TDayKind day, const QString& outputFile) {
    CreateErrorHtml(outputFile, "\t\t<FONT><B><SPAN>" + WeekPatternOf(day) + "の運行はありません</SPAN></B></FONT>",
                    {"print/Size.css"});
}

} // namespace norvel
