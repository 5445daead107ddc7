#include "mainwindow/timetable/TimetableInputPanel.h"

#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "foundation/text/Tool.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/timetable/LineStatusMemo.h"
#include "platform/Error.h"
#include "stations/queries/UsageQueries.h"
#include "stations/ui/Fillers.h"
#include "stations/ui/StationEdit.h"
#include "timetables/ui/Named.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace norvel {
namespace {

void AddCaptioned(QBoxLayout& column, const QString& caption, QWidget* input) {
    QLabel* label = NewPlainLabel(caption);
    label->setFont(UiFont(12, true));
    SetTextColor(label, kDeepAccentColor);
    input->setAccessibleName(caption);
    column.addWidget(label);
    column.addWidget(input);
}

} // namespace

TTimetableInputPanel::TTimetableInputPanel(TMainContext& context)
    : context_(context), station_(Named(new TStationEdit(context.Stations), "SStationEdit")),
      lines_(Named(new QListWidget, "SLineComboBox")), search_(Named(new QPushButton, "SSearchBitBtn")),
      lineStatus_(new TLineStatusMemo(context)) {
    setObjectName("pnlSSearchDetail");
    SetBackColor(this, Qt::white);
    lines_->setFixedHeight(108);
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    station_->setFont(UiFont(14));
    search_->setFont(UiFont(14, true));
    search_->setMinimumHeight(30);
    search_->setAutoDefault(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(3);
    AddCaptioned(*column, "駅名", station_);
    column->addSpacing(3);
    AddCaptioned(*column, "路線名", lines_);
    column->addSpacing(3);
    column->addWidget(search_);
    column->addWidget(lineStatus_, 1);
    column->addStretch();
    UpdateEnabled();

    const auto lineChosen = [this] {
        emit InputsEdited();
        SetCanSearch(lines_->count() > 0);
    };
    connect(station_, &QLineEdit::textChanged, this, &TTimetableInputPanel::InputsEdited);
    connect(station_, &TStationEdit::Finished, this, [this] { FinishStationInput(true); });
    connect(station_, &TStationEdit::FocusLeft, this, &TTimetableInputPanel::LoadLinesOfChangedText);
    connect(lines_, &QListWidget::currentRowChanged, this, lineChosen);
    connect(lines_, &QListWidget::clicked, this, lineChosen);
    connect(&context.Runner, &TRequestRunner::BusyChanged, this, &TTimetableInputPanel::UpdateEnabled);
}

void TTimetableInputPanel::SetStation(const QString& code) {
    station_->HideCandidates();
    station_->SetStationByCode(code);
    FinishStationInput(true);
}

void TTimetableInputPanel::SetUnlistedStation(const QString& name, const TChoice& line) {
    station_->HideCandidates();
    station_->setText(lastStationText_ = name);
    FillChoices(*lines_, {line});
}

void TTimetableInputPanel::SelectLine(const QString& code) {
    for (int row = 0; row < lines_->count(); ++row) {
        if (lines_->item(row)->data(kCodeRole) == code)
            return lines_->setCurrentRow(row);
    }
}

TChoice TTimetableInputPanel::SelectedLine() const {
    const QListWidgetItem* line = lines_->currentItem();
    return line ? TChoice{line->data(kCodeRole).toString(), line->text()} : TChoice();
}

QString TTimetableInputPanel::ValidateSearchInput() {
    const QString name = TTool::TrimWideSpaces(station_->text());
    if (name != station_->text())
        station_->setText(name);
    const QString code = context_.Stations.GetStationCode(name);
    if (code.isEmpty() || station_->CandidatesVisible()) {
        station_->setFocus();
        SetCanSearch(false);
        if (name.isEmpty())
            throw TError("駅名を入力してください。");
        FillChoices(*lines_, {});
        lastStationText_.clear();
        throw TError("駅名は候補リストから選択してください。");
    }
    LoadLinesOfChangedText();
    CountStationUse(context_.Stations.Database(), code, context_.Clock);
    emit context_.Stations.RegisteredStationsChanged();
    return code;
}

void TTimetableInputPanel::SetCanSearch(bool canSearch) {
    canSearch_ = canSearch;
    UpdateEnabled();
    emit CanSearchChanged();
}

bool TTimetableInputPanel::AcceptLine() {
    if (!lines_->hasFocus() || lines_->count() == 0)
        return false;
    SetCanSearch(true);
    search_->setFocus();
    return true;
}

void TTimetableInputPanel::FinishStationInput(bool moveFocus) {
    const QString code = context_.Stations.GetStationCode(station_->text());
    if (code.isEmpty())
        return;
    lastStationText_ = station_->text();
    const bool hasLines = FillStationLineList(*lines_, context_.Stations.Database(), code) > 0;
    if (hasLines && moveFocus && isVisible())
        lines_->setFocus();
    SetCanSearch(hasLines);
    emit StationEntered(code, hasLines);
}

void TTimetableInputPanel::LoadLinesOfChangedText() {
    if (station_->text() != lastStationText_)
        FinishStationInput(false);
}

void TTimetableInputPanel::UpdateEnabled() {
    const bool idle = !context_.Runner.IsRequestRunning();
    const bool searching = context_.Runner.IsRunningFor(search_);
    search_->setText(searching ? "中断" : "検索");
    search_->setIcon(GlyphIcon(searching ? "close" : "search"));
    search_->setEnabled(searching || (idle && canSearch_));
    station_->setEnabled(idle);
    lines_->setEnabled(idle);
}

} // namespace norvel
