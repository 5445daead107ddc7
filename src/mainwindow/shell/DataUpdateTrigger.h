#pragma once

#include <QTimer>

class QWidget;

namespace norvel {

struct TMainContext;

/// The main window's side of the background downloader: starts it once a day, and waits for a good moment to
/// install what it has fetched.
class TDataUpdateTrigger : public QObject {
    Q_OBJECT

public:
    TDataUpdateTrigger(TMainContext& context, QWidget& window);

    /// After a search: schedules the downloader unless that has happened today.
    void ArmDataDownloadTimer();

    /// The downloader has new data. Ignored while offline; held while the window is hidden, a modal dialog is open
    /// or a search runs, and offered again when that has ended.
    void DataReady();

signals:
    void InstallDue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartDownloader() const;
    void OfferHeld();

    TMainContext& context_;
    QWidget& window_;
    QTimer tmrAutoDLKick_;
    bool dueOnRestore_ = false;
    bool held_ = false;
};

} // namespace norvel
