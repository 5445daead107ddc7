#pragma once

#include "server/update/DataUpdate.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace norvel {

class TOpener;
class TStationData;

/// "データ更新のお知らせ": offers the listed kinds of data, downloads and installs them with a progress bar, and
/// in recovery mode restores what an update that ended abnormally left behind.
class TDataUpForm : public QDialog {
    Q_OBJECT

public:
    TDataUpForm(TServerSession& session, TStationData& stations, const TOpener& opener, bool recoveryMode,
                QWidget* parent = nullptr);
    ~TDataUpForm() override;

    /// Code to the local date, a TAB and the download address, in code order; never empty in normal mode.
    THashString DownloadList;
    /// Code to the server's date of each kind.
    THashString ServerDates;
    /// The page that describes the changes; opened only when it is a web address.
    QString DetailsUrl;

    /// Replaces the file operations, for tests.
    void SetFileOps(TFileOps& ops) { ops_ = &ops; }
    bool IsRunning() const { return run_ != nullptr; }

signals:
    /// The new data is installed and loaded; `serverDate` is the date of the run.
    void Installed(const QString& serverDate);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UDDwonloadClick();
    void DUCancelClick();
    void UDDetailsClick();
    void UDOKClick();
    void RunUpdate();
    bool ReloadDataLists();
    void ShowRunning(bool running);

    TServerSession& session_;
    TStationData& stations_;
    const TOpener& opener_;
    TFileOps ownOps_;
    TFileOps* ops_ = &ownOps_;
    TDataUpdateRun* run_ = nullptr;

    QLabel* lblDateUpMsg_;
    QLabel* lblUDGuide_;
    QProgressBar* pbrUpDate_;
    QPushButton* DUCancel_;
    QPushButton* UDDetails_;
    QPushButton* UDDwonload_;
    QPushButton* UDOK_;
};

} // namespace norvel
