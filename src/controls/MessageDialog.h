#pragma once

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace norvel {

/// What a message is; this decides its caption and icon.
enum class TMsgType { Warning, Error, Information, Confirmation, Custom };

/// The buttons of a message, in the order in which they stand; combine them with "|".
enum TMsgButton {
    kMbYes = 1 << 0,
    kMbNo = 1 << 1,
    kMbOK = 1 << 2,
    kMbCancel = 1 << 3,
    kMbAbort = 1 << 4,
    kMbRetry = 1 << 5,
    kMbIgnore = 1 << 6,
    kMbAll = 1 << 7,
    kMbNoToAll = 1 << 8,
    kMbYesToAll = 1 << 9,
    kMbHelp = 1 << 10,
};
Q_DECLARE_FLAGS(TMsgButtons, TMsgButton)
inline constexpr TMsgButtons operator|(TMsgButton a, TMsgButton b) {
    return TMsgButtons(a) | b;
}

/// How a message was answered. Closing its window counts as Cancel.
enum class TModalResult { None, OK, Cancel, Abort, Retry, Ignore, Yes, No, All, NoToAll, YesToAll };

/// The suite's message box. Its children are named "Image", "Message", "Yes", "No", "OK", "Cancel" and so on.
class TNorvelMsgForm : public QDialog {
    Q_OBJECT

public:
    TNorvelMsgForm(const QString& text, TMsgType type, TMsgButtons buttons, const QFont& font);

    /// Stays open, and is brought to the front, when the main window is handed another request.
    bool Persistent = false;

    QString Text() const { return text_; }
    TMsgType Type() const { return type_; }
    TMsgButtons Buttons() const { return buttons_; }
    /// The button that gives `result`, or null.
    QPushButton* Button(TModalResult result) const;
    /// The button that Enter presses at first.
    QPushButton* DefaultButton() const;
    /// What Ctrl+C copies.
    QString ClipboardText() const;

    /// Shows the form over the active window and waits for the answer.
    TModalResult ShowModal();
    void reject() override;

signals:
    void HelpRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* CreateBody();
    QLayout* CreateButtonRow();
    QPushButton* FirstButton(std::initializer_list<TModalResult> results) const;

    QString text_;
    TMsgType type_;
    TMsgButtons buttons_;
};

/// A message form that is laid out but not shown.
std::unique_ptr<TNorvelMsgForm> CreateFontMessageDialog(const QString& text, TMsgType type, TMsgButtons buttons,
                                                        const QFont& font);

/// Shows a plain-text message modally, on top and without a close box.
TModalResult ShowMessageDlg(const QString& text, TMsgType type, TMsgButtons buttons = kMbOK);
/// With the caption "ご注意".
TModalResult ShowCautionDlg(const QString& text, TMsgType type, TMsgButtons buttons = kMbOK);
TModalResult ShowCaptionedMessageDlg(const QString& text, TMsgType type, TMsgButtons buttons, const QString& caption);
/// With a close box.
TModalResult ShowClosableMessageDlg(const QString& text, TMsgType type, TMsgButtons buttons = kMbOK);
/// With a close box, and Persistent.
TModalResult ShowPersistentMessageDlg(const QString& text, TMsgType type, TMsgButtons buttons = kMbOK);
/// OK reads "交通費メモ起動" and Cancel reads "OK".
TModalResult ShowExpenseMemoDlg(const QString& text, TMsgType type, TMsgButtons buttons = kMbOK | kMbCancel);
/// OK reads "ＯＫ" and Cancel reads "再度アップデートする".
TModalResult ShowUpdateAgainDlg(const QString& text, TMsgType type, TMsgButtons buttons = kMbOK | kMbCancel);

/// The text for a settings file that cannot be written, wherever settings are saved.
inline constexpr char kSettingsWriteFailed[] = "設定ファイルの書き込みでエラーが発生しました。";

/// Tells a failed save by `message`, its file and its cause, as an error. True when the file was written.
bool TellWriteFailure(const TWriteResult& written, const QString& message = kSettingsWriteFailed);

/// How a program ends: closed by its user, who can still be told, or by the end of the desktop session.
enum class TClosing { ByUser, BySessionEnd };

/// Tells a save that failed as `program` closed: by a message before the window goes, or, at the end of the session,
/// on standard error and at the next start (`TellUntoldFailures`).
void TellSaveAtClose(const TWriteResult& written, TClosing closing, const TFolders& folders, const QString& program);

/// Shows, once, the saves that failed as `program` last ended with the session.
void TellUntoldFailures(const TFolders& folders, const QString& program);

/// Shows the repairs of damaged files that `program` kept in its note (`TNoteKind::Repair`), also those of an
/// earlier start that ended before they were answered, and forgets them once answered. `unnoted` are repairs that no
/// note could keep; they are told with them.
void TellUntoldRepairs(const TFolders& folders, const QString& program, const QStringList& unnoted = {});

/// Tells the user about a failed request. "中止" shows nothing and gives None; a connection failure offers Abort and
/// Retry when `withRetry` is set; any text without a message of its own is shown as an error.
TModalResult ShowServerError(const QString& failure, bool withRetry = false);

} // namespace norvel
