#pragma once

#include "timetables/station/RevisionCheck.h"

#include <QWidget>

class QPushButton;

namespace norvel {

class TResultScrollList;
struct TMainContext;

/// The list "時刻表履歴" with its button "改正日", which marks the timetables that have been revised.
class TSavedTimetableList : public QWidget {
    Q_OBJECT

public:
    explicit TSavedTimetableList(TMainContext& context);

    /// Refills the list, abandoning a running check. When that fails the user is told and LoadFailed follows.
    void LoadTimetableList();

    /// Opens the selected row. False when the list does not have the focus.
    bool OpenFocusedRow();

signals:
    void TimetableChosen(const norvel::TUsedTimetable& timetable);
    void LoadFailed();
    void Checking(bool running);

private:
    void Open(int row);
    void CheckRevisions();
    void CheckFinished(TRevisionOutcome outcome);
    void PutTimetableListRow(int index);
    void UpdateEnabled();

    TMainContext& context_;
    TResultScrollList* list_;
    QPushButton* checkButton_;
    std::vector<TUsedTimetable> timetables_;
    TRevisionCheck check_;
};

} // namespace norvel
