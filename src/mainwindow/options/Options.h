#pragma once

#include "mainwindow/options/UpdateCheck.h"

#include <memory>

namespace norvel {

class TNorvel90C971B8Main;
class TOptionForm;
struct TMainContext;

/// The options dialog, the update checks and the installation of what the downloader fetched.
class TOptions : public QObject {
    Q_OBJECT

public:
    TOptions(TMainContext& context, TNorvel90C971B8Main& window);
    ~TOptions() override;

    TUpdateCheck& UpdateCheck() { return updateCheck_; }
    /// Made on first use and kept.
    TOptionForm& Form();

    /// After the start: the check that the options ask for, and the download page of an accepted notice.
    void StartupFinished(bool backgroundStart);

private:
    void InstallFetchedData();
    void OpenPendingDownloadPage();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TMainContext& context_;
    TNorvel90C971B8Main& window_;
    TUpdateCheck updateCheck_;
    std::unique_ptr<TOptionForm> form_;
};

} // namespace norvel
