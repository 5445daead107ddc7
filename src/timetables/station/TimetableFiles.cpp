#include "timetables/station/TimetableFiles.h"

#include "results/html/ErrorHtmlCreate.h"
#include "results/timetable/BoardFile.h"
#include "results/timetable/DayKinds.h"
#include "results/timetable/TimetableToText.h"

namespace norvel {

void TTimetableFiles::WriteTextFiles(const TStationTimetable& timetable, TDayKind day) {
    for (const TNotation notation : {TNotation::Full, TNotation::Compact}) {
        for (const TTimetableSource& files : {PrintSource(notation), ScreenSource(notation)}) {
            const TTimetableToText writer(folders_, files.ItemsFile, timetable.Document(notation), files.HeadingFile);
            if (notation == TNotation::Compact)
                writer.WriteCompactGrid(WeekPatternOf(day));
            else
                writer.WriteFullGrid(WeekPatternOf(day));
            writer.WriteHeader(WeekPatternOf(day));
        }
    }
    const TTimetable& full = *timetable.Find(TNotation::Full, day);
    hasFirstTrain_ = HasFirstTrain(full);
    atBusStop_ = IsBusTimetable(*full.TimetableInfo);
}

void TTimetableFiles::WriteBoardFile(const TStationTimetable& timetable, TNotation notation, TDayKind day) const {
    WriteTickerFile(folders_, BoardFileOf(owner_), timetable.Document(notation),
                    Require(timetable.Find(notation, day)));
}

QString TTimetableFiles::PagePath(TNotation notation) const {
    return PageStem() + (notation == TNotation::Compact ? "_r.html" : "_s.html");
}

QString TTimetableFiles::LegendPath() const {
    return PageStem() + "_r_bottom.html";
}

QString TTimetableFiles::NoServicePath() const {
    return owner_ == TTimetableOwner::MainPage ? folders_.InUserData(kErrorPageFile)
                                               : folders_.InProgram(kErrorPageFile);
}

TTimetableSource TTimetableFiles::Source(TNotation notation, const QString& use) const {
    const bool compact = notation == TNotation::Compact;
    const QString stem =
        (owner_ == TTimetableOwner::MainPage ? "Jikokuhyo" : "NoriJikoku") + use + (compact ? 'R' : 'S');
    return {compact ? TTimetableKind::StationCompact : TTimetableKind::StationDetailed, stem + "H.TXT", stem + "I.TXT",
            hasFirstTrain_, atBusStop_};
}

QString TTimetableFiles::PageStem() const {
    return folders_.InUserData(owner_ == TTimetableOwner::MainPage ? "timetable_m" : "timetable_w");
}

QString BoardFileOf(TTimetableOwner owner) {
    return owner == TTimetableOwner::MainPage ? kMainBoardFile : kWindowBoardFile;
}

} // namespace norvel
