#include "linestatus/StatusPage.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Xango.h"
#include "platform/Error.h"
#include "results/html/ErrorHtmlCreate.h"
#include "results/html/HtmlText.h"

namespace norvel {
namespace {

constexpr char kTemplate[] = "<HTML>\r\n\t<HEAD>\r\n"
                             "\t\t<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
                             "\t\t<TITLE>Linestatus</TITLE>\r\n"
                             "\t\t<STYLE type=\"text/css\">\r\n\t\t\t<!--\r\n"
                             "\t\t\t\tBODY {\r\n\t\t\t\t\tmargin: 2px;\r\n\t\t\t\t\tfont: 12px \"MS Gothic\";\r\n"
                             "\t\t\t\t}\r\n\t\t\t-->\r\n\t\t</STYLE>\r\n\t</HEAD>\r\n"
                             "\t<BODY oncontextmenu=\"return false\">\r\n@Message\r\n\t</BODY>\r\n</HTML>\r\n";
constexpr int kRuleLength = 58;

/// The colours of an entry before and after the user has seen it.
struct TEntryColors {
    const char* New;
    const char* Seen;
};
constexpr TEntryColors kReportColors{"#FF0000", "#7F0000"};
constexpr TEntryColors kSupportColors{"#0000FF", "#000080"};

/// The date, time and line of a report's message; a date or time of the wrong length stays blank.
QString Dateline(const TBlockFields& fields, const QString& number) {
    const auto ofLength = [](const QString& text, int length) { return text.size() == length ? text : QString(); };
    const QString date = ofLength(fields["DATE" + number], 8);
    const QString time = ofLength(fields["TIME" + number], 4);
    const QString line = fields["R_LINE"].isEmpty() ? fields["LINE"] : fields["R_LINE"];
    return QString("%1/%2/%3 %4:%5 %6").arg(date.left(4), date.mid(4, 2), date.mid(6), time.left(2), time.mid(2), line);
}

/// Gathers the lines of a page, group by group.
class TPageBuilder {
public:
    TPageBuilder(const TAccidentList& reports, const TStatusTexts& texts, const TEntryTable& seenTable)
        : reports_(reports), texts_(texts), seenTable_(seenTable) {}

    void AddGroup(const TStatusGroupRow& group, const TStatusAreas& watched) {
        QStringList items;
        bool reported = false;
        for (const TStatusAreaRow& area : watched) {
            if (area.Group != group.Code)
                continue;
            const QString key = group.Code + '-' + area.Code;
            items << '[' + CompactAreaName(area.Name).toHtmlEscaped() + ']';
            if (const auto found = reports_.Areas.constFind(area.Code); found != reports_.Areas.cend()) {
                reported = true;
                items << ReportLines(key, *found);
            } else {
                items << SupportLine(key);
            }
        }
        if (items.isEmpty())
            return;
        if (!reported)
            items = {SupportLine(group.Code)};
        lines_ << "【" + group.Name.toHtmlEscaped() + "】" << group.Note.toHtmlEscaped().split("\\n")
               << QString(kRuleLength, '-') << items << QString(kRuleLength, '=') + kCrLf;
        page_.HasReports |= reported;
    }

    TStatusPage Finish() {
        page_.Body = lines_.join(kCrLf).replace(kCrLf, QString("<BR>") + kCrLf);
        return page_;
    }

private:
    QStringList ReportLines(const QString& areaKey, const TAccidentArea& area) {
        QStringList lines;
        for (size_t report = 0; report < area.Infos.size(); ++report) {
            const TBlockFields& fields = area.Infos[report].Fields;
            for (int message = 0;; ++message) {
                const QString number = QString::number(message);
                const QString text = fields["TEXT" + number];
                if (message > 0 && text.isEmpty())
                    break;
                lines << Dateline(fields, number).toHtmlEscaped()
                      << Entry(areaKey + '-' + QString::number(report) + '-' + number, text, kReportColors);
            }
        }
        return lines;
    }

    QString SupportLine(const QString& key) { return Entry(key, texts_.SupportMessage(key), kSupportColors) + kCrLf; }

    QString Entry(const QString& key, const QString& text, TEntryColors colors) {
        const auto seen = seenTable_.constFind(key);
        const bool isNew = seen == seenTable_.cend() || *seen != text;
        page_.NewCount += isNew;
        page_.Entries.insert(key, text);
        return QString(R"(<FONT color="%1">%2</FONT>)").arg(isNew ? colors.New : colors.Seen, text.toHtmlEscaped());
    }

    const TAccidentList& reports_;
    const TStatusTexts& texts_;
    const TEntryTable& seenTable_;
    QStringList lines_;
    TStatusPage page_;
};

} // namespace

TStatusTexts TStatusTexts::Load(const TFolders& folders) {
    return {ReadStatusGroups(TDatabase(folders.UserData)), ReadEncipheredLines(folders.InProgram("SupportMsg.txt"))};
}

QString TStatusTexts::SupportMessage(const QString& key) const {
    for (const QString& name : {key, QString("DEFAULT")}) {
        if (const QString text = FindNamedValue(SupportMessages, name); !text.isEmpty())
            return text;
    }
    return "現在、運行情報サポート範囲に事故・遅延に関する情報はありません。";
}

TStatusPage BuildPage(const TAccidentList& reports, const TStatusTexts& texts, const TStatusAreas& watched,
                      const TEntryTable& seenTable) {
    TPageBuilder builder(reports, texts, seenTable);
    for (const TStatusGroupRow& group : texts.Groups)
        builder.AddGroup(group, watched);
    return builder.Finish();
}

QString WriteStatusPage(const TFolders& folders, const TStatusPage& page) {
    const QString path = folders.InUserData(kStatusPageFile);
    if (!WriteHtmlFile(path, FillTemplate(kTemplate, {{"@Message", page.Body}})))
        throw TError("運行情報の取得に失敗しました");
    return path;
}

QString WriteOverAccessPage(const TFolders& folders) {
    const QString path = folders.InUserData(kOverAccessPageFile);
    CreateErrorHtml(path,
                    "\t\t<FONT>\r\n\t\t\tご契約の同時アクセス制限数を超えています。<BR>\r\n"
                    "\t\t\tしばらくしてから再度アクセスしてください。\r\n\t\t</FONT>",
                    {}, kTemplate);
    return path;
}

QString CompactAreaName(const QString& name) {
    const QStringList words = name.split(u'　');
    return (words.size() > 1 ? words.first() : QString()) + ' ' + words.last();
}

} // namespace norvel
