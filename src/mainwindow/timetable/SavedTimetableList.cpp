#include "mainwindow/timetable/SavedTimetableList.h"

#include "controls/MessageDialog.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/lists/ResultScrollList.h"
#include "foundation/calendar/Dates.h"
#include "mainwindow/MainContext.h"
#include "results/timetable/DayKinds.h"
#include "server/net/ServerErrors.h"
#include "timetables/ui/Named.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace norvel {

TSavedTimetableList::TSavedTimetableList(TMainContext& context)
    : context_(context), list_(Named(new TResultScrollList, "scbTimeTableList")),
      checkButton_(Named(new QPushButton("改正日"), "btnTimeTable")),
      check_(context.Stations.Database(), context.Runner) {
    auto* head = new QHBoxLayout;
    head->addWidget(NewPlainLabel("時刻表履歴"), 1);
    head->addWidget(checkButton_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 2, 4);
    column->setSpacing(2);
    column->addLayout(head);
    column->addWidget(list_, 1);
    UpdateEnabled();

    connect(list_, &TResultScrollList::OnDblClick, this, &TSavedTimetableList::Open);
    connect(checkButton_, &QPushButton::clicked, this, &TSavedTimetableList::CheckRevisions);
    connect(&check_, &TRevisionCheck::Finished, this, &TSavedTimetableList::CheckFinished);
    connect(&check_, &TRevisionCheck::RevisionFound, this, [this](int index) {
        timetables_[index].Use.Revised = true;
        PutTimetableListRow(index);
    });
    connect(&context.Stations, &TStationData::ShippedDataReloaded, this, &TSavedTimetableList::LoadTimetableList);
}

void TSavedTimetableList::LoadTimetableList() {
    check_.Abandon();
    const auto timetables = ListUsedTimetables(context_.Stations.Database());
    timetables_ = timetables.value_or(std::vector<TUsedTimetable>());
    list_->Clear();
    for (int index = 0; index < std::ssize(timetables_); ++index)
        PutTimetableListRow(index);
    list_->SelectRow(1);
    UpdateEnabled();
    if (!timetables) {
        ShowMessageDlg("時刻表ルールデータの読み込みでエラーが発生しました。", TMsgType::Error);
        emit LoadFailed();
    }
}

bool TSavedTimetableList::OpenFocusedRow() {
    if (!list_->hasFocus())
        return false;
    Open(list_->SelectedIndex());
    return true;
}

void TSavedTimetableList::Open(int row) {
    // A copy, because the search that follows refills the list.
    if (checkButton_->isEnabled() && row >= 1 && row <= std::ssize(timetables_))
        emit TimetableChosen(TUsedTimetable(timetables_[row - 1]));
}

void TSavedTimetableList::CheckRevisions() {
    if (context_.Online.EnsureOnline())
        check_.Start(timetables_);
    UpdateEnabled();
}

void TSavedTimetableList::CheckFinished(TRevisionOutcome outcome) {
    UpdateEnabled();
    if (outcome == TRevisionOutcome::NoneRevised)
        ShowMessageDlg("時刻表の改正はありません", TMsgType::Information);
    else if (outcome == TRevisionOutcome::Failed)
        ShowServerError(kCommunicationError);
}

void TSavedTimetableList::PutTimetableListRow(int index) {
    constexpr int kBadgeRoom = 9;
    const TUsedTimetable& timetable = timetables_[index];
    const QStringList lines{timetable.StationName, timetable.LineName, timetable.DirectionName,
                            WeekPatternOf(ParseDayKind(timetable.Use.DayType)) + ' ' +
                                ParseDate(timetable.Use.Date).toString("yyyy/MM/dd")};
    const QPixmap badge = timetable.Use.Revised ? LoadPicture("revised.bmp") : QPixmap();
    if (index < list_->RowCount())
        list_->UpdateRow(index + 1, lines, {}, badge, kBadgeRoom);
    else
        list_->AddRow(index, lines, {}, badge, kBadgeRoom);
}

void TSavedTimetableList::UpdateEnabled() {
    list_->setEnabled(!timetables_.empty());
    checkButton_->setEnabled(!timetables_.empty() && !check_.IsRunning());
    emit Checking(check_.IsRunning());
}

} // namespace norvel
