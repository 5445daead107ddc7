#pragma once

#include "platform/Folders.h"
#include "server/update/DataUpdate.h"
#include "server/update/FileOps.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace norvel {

class TStationData;

/// "データ更新": installs the data that the downloader has fetched in the background, at the user's word.
class TAutoDataUpForm : public QDialog {
    Q_OBJECT

public:
    /// `serverDate` ("yyyymmdd") decides which landmarks have expired.
    TAutoDataUpForm(const TFolders& folders, TStationData& stations, const QString& serverDate,
                    QWidget* parent = nullptr);

    /// Replaces the file operations, for tests.
    void SetFileOps(TFileOps& ops) { ops_ = &ops; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnStartClick();
    /// What was installed; nothing when the lists could not be rebuilt.
    std::optional<TFetchedInstall> AutoUP();

    const TFolders folders_;
    TStationData& stations_;
    const QString serverDate_;
    TFileOps ownOps_;
    TFileOps* ops_ = &ownOps_;
    bool mayClose_ = false;

    QLabel* lblMsg1_;
    QLabel* lblUDGuide_;
    QProgressBar* prgRenewalDB_;
    QPushButton* btnStart_;
};

} // namespace norvel
