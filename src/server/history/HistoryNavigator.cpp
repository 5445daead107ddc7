#include "server/history/HistoryNavigator.h"

#include "foundation/startup/FolderUpkeep.h"
#include "foundation/text/CommaText.h"

#include <QFileInfo>

namespace norvel {

void TStringStack::Push(const QString& text) {
    if (slots_.size() >= capacity_)
        slots_.removeFirst();
    slots_.append(text);
}

QString TStringStack::Pop() {
    return slots_.isEmpty() ? QString() : slots_.takeLast();
}

bool TStringStack::Remove(const QString& text) {
    const qsizetype index = slots_.indexOf(text);
    if (index < 0)
        return false;
    slots_.removeAt(index);
    return true;
}

void TPrevNextCtrl::Push(const QString& entry) {
    back_.Push(entry);
    forward_.Clear();
}

bool TPrevNextCtrl::GoNext() {
    if (forward_.Count() == 0)
        return false;
    back_.Push(forward_.Pop());
    return true;
}

bool TPrevNextCtrl::GoPrev() {
    if (back_.Count() < 2)
        return false;
    forward_.Push(back_.Pop());
    return true;
}

void TPrevNextCtrl::Remove(const QString& entry) {
    if (!forward_.Remove(entry))
        back_.Remove(entry);
}

void TPrevNextCtrl::Clear() {
    back_.Clear();
    forward_.Clear();
}

QString NavigationEntry(const THistoryKey& key) {
    return JoinQuotedFields({key.Date, key.Time});
}

TNorvelPNCtrl::TNorvelPNCtrl(const TDatabase& database, const TFolders& folders)
    : TPrevNextCtrl(kDepth, kDepth), database_(database), folders_(folders) {}

std::optional<THistoryRecord> TNorvelPNCtrl::LoadEntry(const QString& entry) const {
    const QStringList items = SplitCommaText(entry);
    if (items.size() != 2)
        return std::nullopt;
    return LoadHistoryRecord(database_, {items[0], items[1]});
}

bool TNorvelPNCtrl::CopyExists(const QString& name) const {
    return !name.isEmpty() && QFileInfo::exists(OfflineFilePath(folders_, name));
}

std::optional<THistoryRecord> TNorvelPNCtrl::Step(TStepDirection direction) {
    while (direction == TStepDirection::Back ? GoPrev() : GoNext()) {
        if (GetCurrent().trimmed().isEmpty())
            continue;
        const std::optional<THistoryRecord> record = LoadEntry(GetCurrent());
        if (!record || !CopyExists(record->FirstCopy()))
            continue;
        // A station timetable needs both of its copies; any other search has one.
        const bool timetable = record->Kind == THistoryKind::StationTimetable;
        if (!record->HasTwoCopies()) {
            if (timetable)
                continue;
            return record;
        }
        if (!CopyExists(record->SecondCopy()))
            continue;
        return timetable ? record : std::nullopt;
    }
    return std::nullopt;
}

} // namespace norvel
