#include "foundation/tables/PrintTemplates.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/TextLines.h"
#include "platform/Files.h"

#include <QFileInfo>
#include <cerrno>

namespace norvel {
namespace {

QString SizeLetter(TPrintType type) {
    if (type == TPrintType::A4Large)
        return "l";
    return type == TPrintType::A4Small ? "s" : "m";
}

QStringList DisplayStems(TTimetableKind kind) {
    switch (kind) {
    case TTimetableKind::StationCompact:
        return {"timetable_r_disp", "timetable_r_disp_botom"};
    case TTimetableKind::StationDetailed:
        return {"timetable_s_disp"};
    case TTimetableKind::Bus:
        return {"timetable_bus_disp", "timetable_bus_disp_botom"};
    case TTimetableKind::Air:
        return {"timetable_AirplaneD"};
    case TTimetableKind::Train:
        break;
    }
    return {};
}

QStringList PrintStems(TTimetableKind kind, TPrintType type) {
    const bool pocket = type == TPrintType::Pocket;
    switch (kind) {
    case TTimetableKind::StationCompact:
        return {pocket ? "timetable_p" : "timetable_r_" + SizeLetter(type)};
    case TTimetableKind::StationDetailed:
        return {"timetable_s_m"};
    case TTimetableKind::Bus:
        return {"timetable_bus_" + (pocket ? "pocket" : SizeLetter(type))};
    case TTimetableKind::Air:
        return {"timetable_AirplaneP", "timetable_Air_print_" + SizeLetter(type)};
    case TTimetableKind::Train:
        return {"traininfo"};
    }
    return {};
}

} // namespace

TPrintType A4PrintType(int textSize) {
    if (textSize == 1)
        return TPrintType::A4Large;
    return textSize == 3 ? TPrintType::A4Small : TPrintType::A4Medium;
}

QString PrintFilePath(const TFolders& folders, const QString& name) {
    return folders.InProgram("print/" + name);
}

QStringList PrintTemplateNames(bool display, TTimetableKind kind, std::optional<TPrintType> printType) {
    QStringList names = display ? DisplayStems(kind) : PrintStems(kind, printType.value_or(TPrintType::A4Medium));
    for (QString& name : names)
        name += "_template.txt";
    return names;
}

TWriteResult AppendPrintTemplates(const TFolders& folders, const QString& file, bool display, TTimetableKind kind,
                                  std::optional<TPrintType> printType) {
    QStringList lines = ReadLinesOrNone(file);
    if (lines.isEmpty())
        return TWriteFailure{file, QFileInfo::exists(file) ? EILSEQ : ENOENT};
    for (const QString& name : PrintTemplateNames(display, kind, printType)) {
        lines[0] += u',' + QuoteField(PrintFilePath(folders, name));
    }
    return WriteTextLines(file, lines);
}

QString ResolvePrintTemplate(const TFolders& folders, const QString& storedPath) {
    const QFileInfo stored(storedPath);
    return stored.isFile() ? storedPath : PrintFilePath(folders, stored.fileName());
}

bool WriteFontSizeCss(const TFolders& folders, int percent) {
    QStringList lines = ReadLinesOrNone(PrintFilePath(folders, "Size_template.txt"));
    if (lines.isEmpty())
        return false;
    return WriteTextLines(PrintFilePath(folders, "Size.css"),
                          lines.replaceInStrings("@FontSize", QString::number(percent)));
}

} // namespace norvel
