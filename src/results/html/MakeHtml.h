#pragma once

#include "results/html/HtmlText.h"

namespace norvel {

/// What the links of on-screen timetables begin with. No such host exists: the views read the rest of the address.
inline constexpr char kTimetableLinkPrefix[] = "http://timetable.invalid/";

/// The two notations of a station timetable; the numbers are those of the setting `Notation`.
enum class TNotation { Compact = 0, Full = 1 };

/// Makes HTML pages from print files whose first line ends with the paths of their templates (AppendPrintTemplates).
/// Each routine takes full paths and tells whether its pages were written.
class Pmakehtml {
public:
    explicit Pmakehtml(TFolders folders) : folders_(std::move(folders)) {}

    /// The route template in the folder "print"; empty for the one with maps.
    QString TemplateFileName;
    /// A route's print file names no templates.
    TWriteResult MakeRouteHtml(const QString& printFile, const QString& outputFile) const;

    TWriteResult MakeStationTimetableHtml(TNotation layout, const QString& printFile, const QString& outputFile) const;

    /// Every departure links to the prefix and "hh_mm". Only the compact layout has a legend page.
    TWriteResult MakeStationTimetableViewHtml(TNotation layout, const QString& printFile, const QString& legendFile,
                                              const QString& outputFile) const;

    /// The expense memo's report, from "history_template.txt"; false also when that is missing.
    TWriteResult MakeExpenseReportHtml(const QString& printFile, const QString& outputFile) const;

    TWriteResult MakeBusTimetableHtml(const QString& printFile, const QString& outputFile) const;
    TWriteResult MakeBusTimetableViewHtml(const QString& printFile, const QString& legendFile,
                                          const QString& outputFile) const;

    TWriteResult MakeAirTimetableHtml(const QString& printFile, const QString& outputFile) const;

    /// The airports link to the prefix and "code,h_mm,START" or "code,h_mm,REACH"; the hours 6 to 22 have the
    /// anchors "#h_00".
    TWriteResult MakeAirTimetableViewHtml(const QString& printFile, const QString& outputFile) const;

    /// The first line has the template in field 4 and the date, "y-m-d", in field 5.
    TWriteResult MakeLineTimetableHtml(const QString& printFile, const QString& outputFile) const;

private:
    /// The fields of a print file's lines.
    struct TPrintRows {
        QStringList Heading;
        QList<QStringList> Data;
    };

    /// Nothing when the file cannot be read or its first line has fewer fields.
    static std::optional<TPrintRows> ReadPrintFile(const QString& path, int headingFields);

    /// Fills the template, or `bareTemplate` when that is missing, and writes the page.
    TWriteResult WritePage(const QString& templatePath, const QString& bareTemplate, TPlaceholders values,
                           const QString& outputFile) const;

    TFolders folders_;
};

} // namespace norvel
