#pragma once

#include "controls/WindowMemory.h"
#include "history/MemoRows.h"
#include "platform/Clock.h"
#include "platform/ProgramMessages.h"

namespace norvel {

class TAccountPanel;
class TMemoGrid;

/// The window "交通費メモ": the recorded routes of a period.
class TNorvel90C971B8History : public QWidget {
    Q_OBJECT
public:
    /// Lists the month of `day`, or only today when that is invalid.
    TNorvel90C971B8History(TFolders folders, const TClock& clock, QDate day);

    void HandleMessage(const TProgramMessage& message);
    /// Saves the window's place and emits Ended, also while a dialog is open; a failed save is told first.
    void End();
    /// The same at the end of the desktop session, when no message can be answered.
    void EndSession();

signals:
    void Ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectCommands();
    /// Runs a command of the user. Its dialogs put off a reload, which would move the rows under it.
    void RunCommand(const std::function<void()>& command);

    /// Rebuilds the list and selects the entry with that key.
    void LogFilter(const QString& key);
    /// Rebuilds it from the table as the route finder left it; see the definition for what is selected.
    void Reload();
    /// Lists the entries and selects those with the keys, the first of them current.
    void ShowEntries(const std::vector<TExpenseEntry>& entries, const QStringList& selectedKeys);
    /// The rows for totals and outputs.
    TMemoRows CountedRows() const;
    /// The one selected entry. With several, the message is shown.
    std::optional<TExpenseEntry> SingleSelection(const QString& message) const;

    void ToggleTick(int index);
    void ToggleRoundTrip(int index);
    void CopyEntry();
    void OpenEditDialog();
    /// Deletes the selected searches; false when the user would rather not.
    bool RecordDelProc();

    TFolders folders_;
    const TClock& clock_;
    TDatabase database_;
    bool workbookAvailable_;
    TAccountPanel* panel_;
    TMemoGrid* grid_;
    TWindowMemory memory_;
    bool inCommand_ = false;
    bool reloadPending_ = false;
};

} // namespace norvel
