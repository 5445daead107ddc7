#include "server/ui/DataUpForm.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "platform/Opener.h"
#include "stations/StationData.h"
#include "stations/queries/LandmarkQueries.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

namespace norvel {
namespace {

constexpr char kNormalText[] = "ご利用ありがとうございます。\n"
                               "新しい駅や路線などのデータが更新されています。\n"
                               "データをダウンロードして最新の状態にします。\n\n"
                               "このデータは駅名の入力補完や駅パレット等に利用\n"
                               "します。\n\n"
                               "※携帯電話・ＰＨＳなどで接続している場合など、\n"
                               "更新に時間がかかる場合がございます。\n"
                               "ご注意ください。（中断も可能です。）";
constexpr char kRecoveryText[] = "ライブアップデート中に何らかの問題が生じて異常終了した様です。\n"
                                 "詳細はオンラインヘルプからＱ＆Ａをご確認ください。";
constexpr char kDownload[] = "ダウンロード";
constexpr char kStop[] = "中断";
constexpr char kDone[] = "完了";
constexpr char kDeclined[] =
    "廃止された駅などのために\n乗り換え案内経路が表示できないなどの可能性があります。\nデータ更新は無料です。";
constexpr char kUpdateFailed[] = "データの更新に失敗しました。\nデータが正常にダウンロードされていない場合\n"
                                 "ハードディスクの空き領域がたりない場合\nなどがあります。";
constexpr char kDownloadFailed[] = "データのダウンロードに失敗しました。\n混雑している場合がありますので\n"
                                   "しばらくしてから再度アクセスしてください。";
constexpr char kCancelledText[] = "ダウンロードを中断しました。データの更新は完了しませんでした。";
constexpr char kRecovered[] = "データの復旧は完了しました。";
constexpr char kRecoveryFailed[] = "データの復旧に失敗しました。";

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setMinimumWidth(96);
    return button;
}

} // namespace

TDataUpForm::TDataUpForm(TServerSession& session, TStationData& stations, const TOpener& opener, bool recoveryMode,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session),
      stations_(stations), opener_(opener), lblDateUpMsg_(NewPlainLabel(recoveryMode ? kRecoveryText : kNormalText)),
      lblUDGuide_(NewPlainLabel("データをダウンロードしています")), pbrUpDate_(new QProgressBar),
      DUCancel_(NewButton("DUCancel", "キャンセル")), UDDetails_(NewButton("UDDetails", "更新内容詳細")),
      UDDwonload_(NewButton("UDDwonload", kDownload)), UDOK_(NewButton("UDOK", "OK")) {
    setObjectName("DataUpForm");
    setWindowTitle("データ更新のお知らせ");
    SetBackColor(this, Qt::white);
    lblDateUpMsg_->setObjectName("lblDateUpMsg");
    lblUDGuide_->setObjectName("lblUDGuide");
    pbrUpDate_->setObjectName("pbrUpDate");
    pbrUpDate_->setRange(0, 100);
    pbrUpDate_->setValue(0);
    lblUDGuide_->hide();
    pbrUpDate_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(UDDetails_);
    buttons->addStretch();
    buttons->addWidget(DUCancel_);
    buttons->addWidget(UDDwonload_);
    buttons->addWidget(UDOK_);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    column->addWidget(lblDateUpMsg_);
    column->addWidget(lblUDGuide_);
    column->addWidget(pbrUpDate_);
    column->addLayout(buttons);

    UDDwonload_->setVisible(!recoveryMode);
    DUCancel_->setVisible(!recoveryMode);
    UDDetails_->setVisible(!recoveryMode);
    UDOK_->setVisible(recoveryMode);
    (recoveryMode ? UDOK_ : UDDwonload_)->setDefault(true);

    connect(UDDwonload_, &QPushButton::clicked, this, &TDataUpForm::UDDwonloadClick);
    connect(DUCancel_, &QPushButton::clicked, this, &TDataUpForm::DUCancelClick);
    connect(UDDetails_, &QPushButton::clicked, this, &TDataUpForm::UDDetailsClick);
    connect(UDOK_, &QPushButton::clicked, this, &TDataUpForm::UDOKClick);
}

TDataUpForm::~TDataUpForm() = default;

void TDataUpForm::reject() {
    if (!IsRunning() && !UDOK_->isVisible())
        DUCancelClick();
}

void TDataUpForm::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void TDataUpForm::UDDwonloadClick() {
    if (run_) {
        UDDwonload_->setEnabled(false);
        run_->Cancel();
        return;
    }
    RunUpdate();
}

void TDataUpForm::ShowRunning(bool running) {
    UDDetails_->setVisible(!running);
    DUCancel_->setVisible(!running);
    lblUDGuide_->setText("データをダウンロードしています");
    lblUDGuide_->setVisible(running);
    pbrUpDate_->setVisible(running);
    pbrUpDate_->setValue(0);
    UDDwonload_->setText(running ? kStop : kDownload);
    UDDwonload_->setEnabled(true);
}

void TDataUpForm::RunUpdate() {
    ShowRunning(true);
    pbrUpDate_->setFocus();
    const QString serverDate = session_.CurrentDate();
    if (DeleteExpiredLandmarks(stations_.Database(), serverDate))
        stations_.StartLandmarkLoader(serverDate);

    TDataUpdateRun run(session_, *ops_);
    run.OnProgress = [this](int percent) { pbrUpDate_->setValue(percent); };
    run.OnTransfer = [this](int percent) { pbrUpDate_->setValue(percent); };
    run.Reload = [this] { return ReloadDataLists(); };
    TUpdateOutcome outcome;
    {
        const QScopedValueRollback running(run_, &run);
        outcome = run.Run(DownloadList, ServerDates);
    }
    switch (outcome) {
    case TUpdateOutcome::Installed:
        pbrUpDate_->setValue(100);
        UDDwonload_->setText(kDone);
        ShowMessageDlg("ダウンロードを完了しました。", TMsgType::Information);
        emit Installed(serverDate);
        done(Accepted);
        return;
    case TUpdateOutcome::ReloadFailed:
        // The new files stay and the entries at "01", so that the next check offers the recovery.
        ShowRunning(false);
        break;
    case TUpdateOutcome::UpdateFailed:
    case TUpdateOutcome::DownloadFailed:
        ShowMessageDlg(run.Written().Told(outcome == TUpdateOutcome::UpdateFailed ? kUpdateFailed : kDownloadFailed),
                       TMsgType::Error);
        ShowRunning(false);
        break;
    case TUpdateOutcome::Cancelled:
        ShowCautionDlg(kCancelledText, TMsgType::Information);
        ShowRunning(false);
        break;
    }
    if (run.RestoreFailed())
        ShowMessageDlg(kRecoveryFailed, TMsgType::Error);
    raise();
    activateWindow();
}

bool TDataUpForm::ReloadDataLists() {
    lblUDGuide_->setText("データベースを更新しています");
    pbrUpDate_->setValue(0);
    // The reload waits for the running loaders before it empties and rebuilds the lists.
    if (!stations_.ReloadShippedData()) {
        ShowMessageDlg(stations_.LoadFailureText(), TMsgType::Error);
        return false;
    }
    TellWriteFailure(stations_.ListFilesWritten(), kListFilesWriteError);
    pbrUpDate_->setValue(100);
    return true;
}

void TDataUpForm::DUCancelClick() {
    ShowCautionDlg(kDeclined, TMsgType::Information);
    done(Rejected);
}

void TDataUpForm::UDDetailsClick() {
    if (IsWebAddress(DetailsUrl))
        opener_.OpenWebAddress(DetailsUrl + "?oem=" + session_.Oem() + "&media=" + session_.Media());
}

void TDataUpForm::UDOKClick() {
    UDOK_->setText("復旧中");
    UDOK_->setEnabled(false);
    stations_.WaitForLoaders();
    const TWriteResult recovered = RecoverDataBackup(session_.Folders(), *ops_);
    if (recovered) {
        stations_.ReloadShippedData();
        ShowMessageDlg(kRecovered, TMsgType::Information);
    } else {
        ShowMessageDlg(recovered.Told(kRecoveryFailed), TMsgType::Error);
    }
    UDOK_->setText("OK");
    UDOK_->setEnabled(true);
    done(recovered ? Accepted : Rejected);
}

} // namespace norvel
