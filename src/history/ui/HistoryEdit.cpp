#include "history/ui/HistoryEdit.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "foundation/calendar/Dates.h"
#include "foundation/text/Numbers.h"
#include "history/EntryChecks.h"
#include "history/ui/Pickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace norvel {
namespace {

constexpr QSize kSize{513, 343};
constexpr int kRouteLength = 120;
constexpr int kNoteLength = 60;
constexpr int kNumberLength = 7;
constexpr int kFieldWidth = 112;

template <class TWidget>
TWidget* New(const char* name, const auto&... arguments) {
    auto* widget = new TWidget(arguments...);
    widget->setObjectName(name);
    return widget;
}

QLineEdit* NewNumberEdit(const char* name) {
    auto* edit = New<QLineEdit>(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setInputMethodHints(Qt::ImhPreferNumbers);
    return edit;
}

/// The limit is for typing; a longer stored text is not cut.
void Load(QLineEdit& edit, const QString& text, int limit) {
    edit.setMaxLength(std::max(limit, static_cast<int>(text.size())));
    edit.setText(text);
    edit.setCursorPosition(0);
}

QString PlainYen(std::optional<qint64> yen) {
    return yen ? QString::number(*yen) : QString();
}

/// "1,230円", and nothing for a fare that is not known in yen.
QString YenText(std::optional<qint64> yen) {
    return yen ? FormatMoney(*yen) + "円" : QString();
}

QLabel* NewFieldLabel(const QString& caption, QWidget* field) {
    QLabel* label = NewPlainLabel(caption);
    label->setBuddy(field);
    return label;
}

/// Starts a new row with a label, a narrow field and its unit, and returns the rest of that row.
QHBoxLayout* AddRow(QGridLayout& grid, const QString& caption, QWidget* field, const QString& unit = {}) {
    const int row = grid.rowCount();
    field->setFixedWidth(kFieldWidth);
    grid.addWidget(NewFieldLabel(caption, field), row, 0);
    grid.addWidget(field, row, 1);
    grid.addWidget(NewPlainLabel(unit), row, 2);
    auto* rest = new QHBoxLayout;
    grid.addLayout(rest, row, 3);
    return rest;
}

} // namespace

THistoryEditForm::THistoryEditForm(TDatabase database, std::vector<TExpenseEntry> candidates, int taken,
                                   QWidget* parent)
    : QDialog(parent, Qt::WindowStaysOnTopHint), database_(std::move(database)), candidates_(std::move(candidates)),
      candidate_(New<QComboBox>("RouteComboBox")), ticked_(New<QCheckBox>("CountCheckBox", "この結果をチェック")),
      date_(NewDatePicker("DatePicker")), route_(New<QLineEdit>("RouteEdit")), distance_(NewNumberEdit("DistanceEdit")),
      board_(new TTimePicker("BoardPicker")), leave_(new TTimePicker("LeavePicker")),
      roundTrip_(New<QCheckBox>("BothWayChk", "往復運賃の表示")), normalFare_(New<QRadioButton>("NormalFareChk")),
      commuterFare_(New<QRadioButton>("CommuterFareChk")),
      fares_{{{NewNumberEdit("FareEdit"), New<QLineEdit>("NoteEdit")},
              {NewNumberEdit("ETC1FareEdit"), New<QLineEdit>("ETC1NoteEdit")},
              {NewNumberEdit("Etc2FareEdit"), New<QLineEdit>("Etc2NoteEdit")}}} {
    setWindowTitle("編集");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->setColumnStretch(3, 1);
    AddRouteFields(*grid);
    AddFareFields(*grid);
    layout->addSpacing(6);
    layout->addLayout(MakeButtons());
    findChild<QPushButton*>("OKButton")->setFocus();

    for (const TExpenseEntry& entry : candidates_) {
        candidate_->addItem("経路" + QString::number(entry.Candidate));
        if (entry.Candidate == taken)
            candidate_->setCurrentIndex(candidate_->count() - 1);
    }
    ShowCandidate();
    setFixedSize(kSize.expandedTo(sizeHint()));
    connect(candidate_, &QComboBox::currentIndexChanged, this, &THistoryEditForm::ShowCandidate);
    connect(normalFare_, &QRadioButton::toggled, this, [this](bool normal) {
        Load(*fares_[0].Fare, PlainYen(normal ? Candidate().NormalFare : Candidate().CommuterFare), kNumberLength);
    });
}

void THistoryEditForm::AddRouteFields(QGridLayout& grid) {
    grid.addWidget(candidate_, 0, 0, 1, 2);
    grid.addWidget(ticked_, 0, 3);
    AddRow(grid, "年月日", date_);
    const int routeRow = grid.rowCount();
    grid.addWidget(NewFieldLabel("経路", route_), routeRow, 0);
    grid.addWidget(route_, routeRow, 1, 1, 3);
    AddRow(grid, "距離", distance_, "ｋｍ");
    AddRow(grid, "乗車時刻", board_);
    AddRow(grid, "下車時刻", leave_)->addWidget(roundTrip_);
}

void THistoryEditForm::AddFareFields(QGridLayout& grid) {
    QHBoxLayout* choice = AddRow(grid, "料金１", fares_[0].Fare, "円");
    choice->addWidget(normalFare_);
    choice->addWidget(commuterFare_);
    const auto addNote = [](QHBoxLayout* row, const QString& caption, QLineEdit* note) {
        row->addWidget(NewFieldLabel(caption, note));
        row->addWidget(note);
    };
    auto* firstNote = new QHBoxLayout;
    grid.addLayout(firstNote, grid.rowCount(), 3);
    addNote(firstNote, "備考１", fares_[0].Note);
    addNote(AddRow(grid, "料金２", fares_[1].Fare, "円"), "備考２", fares_[1].Note);
    addNote(AddRow(grid, "料金３", fares_[2].Fare, "円"), "備考３", fares_[2].Note);
}

QLayout* THistoryEditForm::MakeButtons() {
    auto* remove = New<QPushButton>("DeleteButton", "削除");
    auto* ok = New<QPushButton>("OKButton", "OK");
    auto* cancel = New<QPushButton>("CancelButton", "キャンセル");
    ok->setDefault(true);
    connect(remove, &QPushButton::clicked, this, &THistoryEditForm::DeleteRequested);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(remove);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

const TExpenseEntry& THistoryEditForm::Candidate() const {
    return candidates_[candidate_->currentIndex()];
}

void THistoryEditForm::ShowCandidate() {
    const TExpenseEntry& entry = Candidate();
    ticked_->setChecked(entry.Ticked);
    date_->setDate(ParseDate(entry.Date));
    Load(*route_, entry.Route, kRouteLength);
    Load(*distance_, entry.Distance, kNumberLength);
    board_->SetStoredTime(entry.BoardTime);
    leave_->SetStoredTime(entry.LeaveTime);
    roundTrip_->setChecked(entry.RoundTrip);
    normalFare_->setText("通常料金：" + YenText(entry.NormalFare));
    commuterFare_->setText("定期利用料金：" + YenText(entry.CommuterFare));
    // Before the fares are loaded, because a change of this choice overwrites fare 1.
    (entry.UsesCommuterFare ? commuterFare_ : normalFare_)->setChecked(true);
    for (size_t index = 0; index < fares_.size(); ++index) {
        Load(*fares_[index].Fare, PlainYen(entry.Fares[index].Yen), kNumberLength);
        Load(*fares_[index].Note, entry.Fares[index].Note, kNoteLength);
    }
}

TExpenseEntry THistoryEditForm::EditedEntry() const {
    TExpenseEntry entry = Candidate();
    entry.Ticked = ticked_->isChecked();
    entry.Date = FormatDate(date_->date());
    entry.Route = route_->text();
    entry.Distance = distance_->text();
    entry.BoardTime = board_->StoredTime();
    entry.LeaveTime = leave_->StoredTime();
    entry.RoundTrip = roundTrip_->isChecked();
    entry.UsesCommuterFare = commuterFare_->isChecked();
    for (size_t index = 0; index < fares_.size(); ++index)
        entry.Fares[index] = {ParseInt64(fares_[index].Fare->text()), fares_[index].Note->text()};
    // A fare 1 that the user empties is 0 yen; one that was not known and is left as it was stays unknown.
    const QLineEdit& fare = *fares_[0].Fare;
    if (!fare.text().isEmpty() || fare.isModified())
        entry.Fares[0].Yen = entry.Fares[0].Yen.value_or(0);
    return entry;
}

void THistoryEditForm::accept() {
    for (QAbstractSpinBox* picker : findChildren<QAbstractSpinBox*>(Qt::FindDirectChildrenOnly))
        picker->interpretText();
    QString fault =
        CheckEntryNumbers({fares_[0].Fare->text(), fares_[1].Fare->text(), fares_[2].Fare->text()}, distance_->text());
    if (fault.isEmpty()) {
        try {
            StoreExpenseEntry(database_, EditedEntry());
            QDialog::accept();
            return;
        } catch (const TError& error) {
            fault = EditFailureText(error);
        }
    }
    ShowCaptionedMessageDlg(fault, TMsgType::Error, kMbOK, "エラー");
}

} // namespace norvel
