#include <QPushButton>

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "platform/UntoldFailures.h"

namespace norvel {
namespace {

constexpr char kOverAccessMessage[] =
    "ご契約の同時アクセス制限数を超えています。\r\nしばらくしてから再度アクセスしてください。";
constexpr char kConnectionMessage[] =
    "インターネットに通信できませんでした。\r\n\r\n"
    "インターネットに接続できているか確認してください。\r\nプロキシサーバーなどの設定は\r\n\r\n"
    "「オプションのネットワーク設定」から行えます。\r\n\r\n"
    "ネットワーク混雑により接続できないこともありますので\r\nしばらくしてから再度アクセスしてください。";

TModalResult ShowClosable(const QString& text, TMsgType type, TMsgButtons buttons, bool persistent) {
    const auto form = CreateFontMessageDialog(text, type, buttons, UiFont());
    form->setWindowFlags(form->windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form->Persistent = persistent;
    return form->ShowModal();
}

TModalResult ShowRecaptioned(const QString& text, TMsgType type, TMsgButtons buttons, const QString& okCaption,
                             const QString& cancelCaption) {
    const auto form = CreateFontMessageDialog(text, type, buttons, UiFont());
    if (QPushButton* ok = form->Button(TModalResult::OK))
        ok->setText(okCaption);
    if (QPushButton* cancel = form->Button(TModalResult::Cancel))
        cancel->setText(cancelCaption);
    return form->ShowModal();
}

} // namespace

std::unique_ptr<TNorvelMsgForm> CreateFontMessageDialog(const QString& text, TMsgType type, TMsgButtons buttons,
                                                        const QFont& font) {
    return std::make_unique<TNorvelMsgForm>(text, type, buttons, font);
}

TModalResult ShowMessageDlg(const QString& text, TMsgType type, TMsgButtons buttons) {
    return CreateFontMessageDialog(text, type, buttons, UiFont())->ShowModal();
}

TModalResult ShowCautionDlg(const QString& text, TMsgType type, TMsgButtons buttons) {
    return ShowCaptionedMessageDlg(text, type, buttons, "ご注意");
}

TModalResult ShowCaptionedMessageDlg(const QString& text, TMsgType type, TMsgButtons buttons, const QString& caption) {
    const auto form = CreateFontMessageDialog(text, type, buttons, UiFont());
    form->setWindowTitle(caption);
    return form->ShowModal();
}

TModalResult ShowClosableMessageDlg(const QString& text, TMsgType type, TMsgButtons buttons) {
    return ShowClosable(text, type, buttons, false);
}

TModalResult ShowPersistentMessageDlg(const QString& text, TMsgType type, TMsgButtons buttons) {
    return ShowClosable(text, type, buttons, true);
}

TModalResult ShowExpenseMemoDlg(const QString& text, TMsgType type, TMsgButtons buttons) {
    return ShowRecaptioned(text, type, buttons, "交通費メモ起動", "OK");
}

TModalResult ShowUpdateAgainDlg(const QString& text, TMsgType type, TMsgButtons buttons) {
    return ShowRecaptioned(text, type, buttons, "ＯＫ", "再度アップデートする");
}

bool TellWriteFailure(const TWriteResult& written, const QString& message) {
    if (!written)
        ShowMessageDlg(written.Told(message), TMsgType::Error);
    return written;
}

void TellSaveAtClose(const TWriteResult& written, TClosing closing, const TFolders& folders, const QString& program) {
    if (written)
        return;
    if (closing == TClosing::BySessionEnd)
        KeepUntoldFailure(folders, program, written.Told(kSettingsWriteFailed));
    else
        ShowMessageDlg(written.Told(kSettingsWriteFailed), TMsgType::Error);
}

void TellUntoldFailures(const TFolders& folders, const QString& program) {
    ReserveUntoldNotes(folders, program);
    // Forgotten once answered: a start that is ended while the message is up tells them again.
    const QStringList texts = ReadUntoldFailures(folders, program);
    if (texts.isEmpty())
        return;
    // A message that the end of the session closed was not answered.
    if (ShowMessageDlg(UntoldFailuresMessage(texts), TMsgType::Warning) != TModalResult::None)
        ForgetUntoldFailures(folders, program, texts);
}

void TellUntoldRepairs(const TFolders& folders, const QString& program, const QStringList& unnoted) {
    const QStringList texts = ReadUntoldFailures(folders, program, TNoteKind::Repair);
    if (texts.isEmpty() && unnoted.isEmpty())
        return;
    if (ShowMessageDlg((texts + unnoted).join("\r\n\r\n"), TMsgType::Warning) != TModalResult::None)
        ForgetUntoldFailures(folders, program, texts, TNoteKind::Repair);
}

TModalResult ShowServerError(const QString& failure, bool withRetry) {
    if (failure == "中止")
        return TModalResult::None;
    if (failure == "OVERACCESS")
        return ShowCaptionedMessageDlg(kOverAccessMessage, TMsgType::Information, kMbOK, "お知らせ");
    if (failure.startsWith("通信エラー"))
        return ShowMessageDlg(kConnectionMessage, TMsgType::Error,
                              withRetry ? kMbAbort | kMbRetry : TMsgButtons(kMbOK));
    // The writers of the timetables fail so on a reply that lacks what they need; that name is not for the user.
    if (failure == "Traindocエラー")
        return ShowMessageDlg("結果が取得できませんでした。", TMsgType::Error);
    return ShowMessageDlg(failure, TMsgType::Error);
}

} // namespace norvel
