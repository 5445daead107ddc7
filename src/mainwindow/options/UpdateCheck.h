#pragma once

#include "foundation/collections/HashMap.h"

#include <QObject>

#include <stop_token>

class QWidget;

namespace norvel {

struct TMainContext;

/// What the main window does with a new program version.
enum class TUpdateNotice {
    None = 0,
    OpenOnShow = 1,     ///< the download page opens when the main window is next shown
    OpenFromNotice = 3, ///< the notice opens the page itself when its download button is pressed
};

/// How the data check offers its result.
enum class TDataUpdateMode {
    Asked = 0,    ///< the user asked: "up to date" is said, and the whole set can be fetched again
    Recovery = 1, ///< a kind was left unfinished: the form only restores
    Startup = 2,  ///< silent unless something is newer
};

/// The check of program and data versions, from the options dialog or at start-up. At most one runs; it owns its
/// request, and a cancel only asks it to stop.
class TUpdateCheck : public QObject {
    Q_OBJECT

public:
    explicit TUpdateCheck(TMainContext& context);

    TUpdateNotice UpdateNoticeState = TUpdateNotice::None;
    TDataUpdateMode DataUpdateMode = TDataUpdateMode::Asked;

    /// Runs the check with the forms owned by `owner`. True when the user chose to download a new program.
    /// `ownerShown` tells whether "up to date" is worth saying about the program.
    bool CheckForUpdates(bool checkProgram, bool checkData, QWidget* owner, bool ownerShown);
    bool IsRunning() const { return running_; }
    /// Ends a running check without a message.
    void Cancel() { stop_.request_stop(); }

    /// The start-up's check, when the options or an unfinished update ask for it.
    void RunStartupCheck(QWidget* window, bool backgroundStart);
    /// The download page that an accepted notice left to be opened, or empty.
    QString TakePendingDownloadPage();

signals:
    /// New data was installed; the options dialog shows its date again.
    void DataInstalled();

private:
    bool CheckProgram(const THashString& reply, QWidget* owner, bool ownerShown);
    void CheckData(const THashString& reply, const QString& detailsUrl, QWidget* owner);

    TMainContext& context_;
    std::stop_source stop_;
    bool running_ = false;
    QString pendingDownloadPage_;
};

} // namespace norvel
