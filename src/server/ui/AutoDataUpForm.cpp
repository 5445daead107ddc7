#include "server/ui/AutoDataUpForm.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "server/update/DataUpdate.h"
#include "stations/StationData.h"
#include "stations/queries/LandmarkQueries.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace norvel {
namespace {

constexpr char kStartText[] = "最新のデータがダウンロードされました。\nデータを更新します。";
constexpr char kEndText[] = "データのアップデートが終了しました";
constexpr char kNothingText[] = "更新するデータが見つかりませんでした。\nデータは更新されていません。";
constexpr char kClose[] = "閉じる";

} // namespace

TAutoDataUpForm::TAutoDataUpForm(const TFolders& folders, TStationData& stations, const QString& serverDate,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), folders_(folders),
      stations_(stations), serverDate_(serverDate), lblMsg1_(NewPlainLabel(kStartText)),
      lblUDGuide_(NewPlainLabel("データベースを更新しています")), prgRenewalDB_(new QProgressBar),
      btnStart_(new QPushButton("開始")) {
    setObjectName("AutoDataUpForm");
    setWindowTitle("データ更新");
    SetBackColor(this, Qt::white);
    lblMsg1_->setObjectName("lblMsg1");
    lblUDGuide_->setObjectName("lblUDGuide");
    lblUDGuide_->setFont(UiFont(12, true));
    SetTextColor(lblUDGuide_, Qt::darkGreen);
    prgRenewalDB_->setObjectName("prgRenewalDB");
    prgRenewalDB_->setRange(0, 100);
    btnStart_->setObjectName("btnStart");
    btnStart_->setMinimumWidth(96);
    btnStart_->setDefault(true);
    lblUDGuide_->hide();
    prgRenewalDB_->hide();

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    column->addWidget(lblMsg1_);
    column->addWidget(lblUDGuide_);
    column->addWidget(prgRenewalDB_);
    column->addWidget(btnStart_, 0, Qt::AlignHCenter);
    lblMsg1_->setMinimumWidth(320);
    prgRenewalDB_->setMinimumWidth(320);
    connect(btnStart_, &QPushButton::clicked, this, &TAutoDataUpForm::btnStartClick);
}

void TAutoDataUpForm::closeEvent(QCloseEvent* event) {
    // Neither Alt+F4 nor the window manager closes it: only the button does.
    if (!mayClose_)
        event->ignore();
}

void TAutoDataUpForm::keyPressEvent(QKeyEvent* event) {
    // Once the run has ended, Esc closes the form as its button 閉じる does; before, only the button starts it.
    if (event->key() == Qt::Key_Escape && btnStart_->text() == kClose && btnStart_->isEnabled())
        return btnStart_->click();
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_F4 && event->modifiers() & Qt::AltModifier))
        return event->accept();
    QDialog::keyPressEvent(event);
}

void TAutoDataUpForm::btnStartClick() {
    if (btnStart_->text() == kClose) {
        mayClose_ = true;
        accept();
        return;
    }
    if (DeleteExpiredLandmarks(stations_.Database(), serverDate_))
        stations_.StartLandmarkLoader(serverDate_);
    btnStart_->setEnabled(false);
    lblUDGuide_->show();
    lblMsg1_->hide();
    prgRenewalDB_->show();
    const std::optional<TFetchedInstall> install = AutoUP();
    if (!install) {
        ShowMessageDlg(stations_.LoadFailureText(), TMsgType::Error);
        mayClose_ = true;
        reject();
        return;
    }
    if (install->Failed)
        ShowMessageDlg(FetchedInstallFailureText(*install), TMsgType::Error);
    // Without a fetched set there was nothing to install, which is no finished update.
    lblMsg1_->setText(install->Failed ? kFetchedInstallFailed : install->Applied.isEmpty() ? kNothingText : kEndText);
    lblMsg1_->show();
    btnStart_->setText(kClose);
    btnStart_->setEnabled(true);
    btnStart_->setFocus();
    lblUDGuide_->hide();
}

std::optional<TFetchedInstall> TAutoDataUpForm::AutoUP() {
    prgRenewalDB_->setValue(0);
    // The lists are rebuilt only after the files are in place, and the rebuild first waits for the loaders.
    TFetchedInstall install =
        InstallFetchedData(folders_, *ops_, [this](int percent) { prgRenewalDB_->setValue(percent / 2); });
    if (!install.Applied.isEmpty()) {
        if (!stations_.ReloadShippedData()) {
            // What could not be installed is told before the form closes on the lists.
            if (install.Failed)
                ShowMessageDlg(FetchedInstallFailureText(install), TMsgType::Error);
            return std::nullopt;
        }
        TellWriteFailure(stations_.ListFilesWritten(), kListFilesWriteError);
    }
    prgRenewalDB_->setValue(100);
    return install;
}

} // namespace norvel
