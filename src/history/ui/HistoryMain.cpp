#include "history/ui/HistoryMain.h"

#include "controls/Guard.h"
#include "foundation/startup/Companions.h"
#include "history/MemoOutputs.h"
#include "history/ui/AccountPanel.h"
#include "history/ui/HistoryEdit.h"
#include "history/ui/MemoCommands.h"
#include "history/ui/MemoGrid.h"
#include "stations/db/Connection.h"
#include "stations/db/ExpenseLock.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace norvel {
namespace {

constexpr QSize kDefaultSize{697, 600};
constexpr QSize kMinimumSize{650, 400};

/// A delete that the database refused leaves every entry where it was.

TAccountPanel* NewPanel(QDate day, QDate today) {
    if (!day.isValid())
        return new TAccountPanel(today, today);
    return new TAccountPanel({day.year(), day.month(), 1}, {day.year(), day.month(), day.daysInMonth()});
}

bool Confirm(const QString& question) {
    return ShowMessageDlg(question, TMsgType::Confirmation, kMbOK | kMbCancel) == TModalResult::OK;
}

/// The row to select once the selected ones are gone: the next below them, else the nearest above; -1 for none.
int SurvivorOf(const QList<int>& selected, int rowCount) {
    int row = selected.last() + 1;
    while (row == rowCount || selected.contains(row))
        --row;
    return row;
}

} // namespace

TNorvel90C971B8History::TNorvel90C971B8History(TFolders folders, const TClock& clock, QDate day)
    : folders_(std::move(folders)), clock_(clock), database_(folders_.UserData),
      workbookAvailable_(IsWorkbookAvailable(folders_)), panel_(NewPanel(day, clock.Today())), grid_(new TMemoGrid),
      memory_(*this, folders_, "Ht_", "HistoryWS", kDefaultSize) {
    setWindowTitle("交通費メモ");
    setMinimumSize(kMinimumSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel_);
    layout->addWidget(grid_, 1);
    ConnectCommands();
    panel_->EnableButtons(false, false);
    RunCommand([this] { LogFilter({}); });
    grid_->setFocus();
}

void TNorvel90C971B8History::ConnectCommands() {
    const auto command = [this](std::function<void()> body) { return [this, body] { RunCommand(body); }; };
    const auto onClick = [&](QPushButton* button, std::function<void()> body) {
        connect(button, &QPushButton::clicked, this, command(std::move(body)));
    };
    onClick(panel_->CountSBtn, [this] { panel_->ShowTotals(CountedRows()); });
    onClick(panel_->PrintSBtn, [this] { PrintReport(folders_, panel_->First(), panel_->Last(), CountedRows(), this); });
    onClick(panel_->FileSBtn, [this] { ExportCsv(clock_, CountedRows(), this); });
    onClick(panel_->MacroBtn, [this] { ExportToWorkbook(folders_, clock_, CountedRows()); });
    onClick(panel_->EditSBtn, [this] { OpenEditDialog(); });
    onClick(panel_->CopySBtn, [this] { CopyEntry(); });
    onClick(panel_->DeleteSBtn, [this] { RecordDelProc(); });
    connect(panel_, &TAccountPanel::PeriodChanged, this, command([this] { LogFilter({}); }));
    connect(grid_, &TMemoGrid::EditRequested, this, command([this] { OpenEditDialog(); }));
    connect(grid_, &TMemoGrid::TickToggleRequested, this, [this](int row) { RunCommand([&] { ToggleTick(row); }); });
    connect(grid_, &TMemoGrid::RoundTripToggleRequested, this,
            [this](int row) { RunCommand([&] { ToggleRoundTrip(row); }); });
}

void TNorvel90C971B8History::RunCommand(const std::function<void()>& command) {
    const bool nested = std::exchange(inCommand_, true);
    RunGuarded(command);
    inCommand_ = nested;
    if (!nested && std::exchange(reloadPending_, false))
        RunCommand([this] { Reload(); });
}

void TNorvel90C971B8History::HandleMessage(const TProgramMessage& message) {
    if (message.Number == WM_NORVEL_RELOADHISTORY && message.WParam == -1) {
        if (inCommand_)
            reloadPending_ = true;
        else
            RunCommand([this] { Reload(); });
    } else if (message.Number == WM_NORVEL_ACTIVATEHISTORY) {
        BringToFront(*this);
        if (QWidget* dialog = QApplication::activeModalWidget())
            BringToFront(*dialog);
    } else if (message.Number == WM_NORVEL_CLOSEHISTORY) {
        End();
    }
}

void TNorvel90C971B8History::End() {
    TellSaveAtClose(WriteSettings(folders_, memory_.Values()), TClosing::ByUser, folders_, kHistoryProgram.FileName);
    emit Ended();
}

void TNorvel90C971B8History::EndSession() {
    TellSaveAtClose(WriteSettings(folders_, memory_.Values()), TClosing::BySessionEnd, folders_,
                    kHistoryProgram.FileName);
    emit Ended();
}

void TNorvel90C971B8History::closeEvent(QCloseEvent*) {
    End();
}

void TNorvel90C971B8History::LogFilter(const QString& key) {
    ShowEntries(ReadExpenseEntries(database_, panel_->First(), panel_->Last()), {key});
}

// A search that the route finder has just recorded lies at the table's end, and is shown selected. Any other reload,
// such as the one the route finder asks for when the edit dialog's lock kept it from recording, leaves the selection
// on the entries that were selected; only when none of them is left is the last one recorded selected.
void TNorvel90C971B8History::Reload() {
    const std::vector<TExpenseEntry> entries = ReadExpenseEntries(database_, panel_->First(), panel_->Last());
    const QString last = entries.empty() ? QString() : entries.back().Key;
    const bool recorded = !last.isEmpty() && !grid_->Lists(last);
    const QStringList selected = grid_->SelectedKeys();
    const bool selectedStays =
        std::ranges::any_of(entries, [&](const TExpenseEntry& entry) { return selected.contains(entry.Key); });
    ShowEntries(entries, !recorded && selectedStays ? selected : QStringList{last});
}

void TNorvel90C971B8History::ShowEntries(const std::vector<TExpenseEntry>& entries, const QStringList& selectedKeys) {
    grid_->SetRows(MakeMemoRows(entries), selectedKeys);
    panel_->EnableButtons(grid_->rowCount() > 0, workbookAvailable_);
}

TMemoRows TNorvel90C971B8History::CountedRows() const {
    TMemoRows rows = grid_->Rows();
    if (panel_->CountCheckBox->isChecked())
        std::erase_if(rows, [](const TMemoRow& row) { return !row.Entry.Ticked; });
    return rows;
}

std::optional<TExpenseEntry> TNorvel90C971B8History::SingleSelection(const QString& message) const {
    const QList<int> selected = grid_->SelectedRows();
    if (selected.size() > 1)
        ShowMessageDlg(message, TMsgType::Error);
    return selected.size() == 1 ? std::optional(grid_->Rows()[selected.first()].Entry) : std::nullopt;
}

void TNorvel90C971B8History::ToggleTick(int index) {
    TMemoRow row = grid_->Rows().at(index);
    row.Entry.Ticked = !row.Entry.Ticked;
    StoreExpenseTick(database_, row.Entry);
    grid_->SetRow(index, row);
}

void TNorvel90C971B8History::ToggleRoundTrip(int index) {
    TExpenseEntry entry = grid_->Rows().at(index).Entry;
    entry.RoundTrip = !entry.RoundTrip;
    StoreExpenseRoundTrip(database_, entry);
    TMemoRow row(entry);
    const bool hasDiscount = entry.RoundTrip && entry.RoundTripFare != 0 && entry.RoundTripFare != row.ShownFare;
    if (hasDiscount && Confirm("往復割引料金を適用しますか？"))
        row.ShownFare = entry.RoundTripFare;
    grid_->SetRow(index, row);
}

void TNorvel90C971B8History::CopyEntry() {
    const std::optional<TExpenseEntry> entry = SingleSelection("複数選択のコピーは出来ません。");
    if (!entry)
        return;
    try {
        CopyExpenseSearch(database_, entry->Key);
    } catch (const TError& error) {
        ShowMessageDlg(CopyFailureText(error), TMsgType::Error);
        return;
    }
    LogFilter(entry->Key);
}

void TNorvel90C971B8History::OpenEditDialog() {
    const std::optional<TExpenseEntry> entry = SingleSelection("複数選択の修正は出来ません。");
    if (!entry)
        return;
    const TExpenseLock lock(database_);
    std::vector<TExpenseEntry> candidates = ReadExpenseCandidates(database_, entry->Key);
    if (!lock.IsHeld() || candidates.empty()) {
        ShowMessageDlg(kExpenseUpdateFailed, TMsgType::Error);
        return;
    }
    THistoryEditForm dialog(database_, std::move(candidates), entry->Candidate, this);
    connect(&dialog, &THistoryEditForm::DeleteRequested, this, Guarded([&] {
        if (RecordDelProc())
            dialog.reject();
    }));
    if (dialog.exec() == QDialog::Accepted)
        LogFilter(entry->Key);
}

bool TNorvel90C971B8History::RecordDelProc() {
    const QList<int> selected = grid_->SelectedRows();
    if (selected.isEmpty() || !Confirm("削除します。よろしいですか？"))
        return false;
    const TMemoRows& rows = grid_->Rows();
    const int survivor = SurvivorOf(selected, grid_->rowCount());
    const QString nextKey = survivor < 0 ? QString() : rows[survivor].Entry.Key;
    QStringList keys;
    for (const int index : selected)
        keys << rows[index].Entry.Key;
    keys.removeDuplicates();
    try {
        DeleteExpenseSearches(database_, keys);
    } catch (const TError& error) {
        ShowMessageDlg(DeleteFailureText(error), TMsgType::Error);
    }
    LogFilter(nextKey);
    return true;
}

} // namespace norvel
