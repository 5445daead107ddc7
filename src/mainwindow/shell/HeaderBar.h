#pragma once

#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace norvel {

class TCommandSet;
class TImageBtn;
class TNoticeLine;
struct TMainContext;

/// The strip under the menu: back and forward, the notice line, three window commands, the online switch and the
/// wheel that turns while a request runs.
class THeaderBar : public QWidget {
    Q_OBJECT

public:
    explicit THeaderBar(TMainContext& context, QWidget* parent = nullptr);

    TNoticeLine& NoticeLine() const { return *noticeLine_; }

    /// Back and forward act on these commands from now on.
    void UpdateHistoryButtons(TCommandSet& pageCommands);

    /// Keeps the request indicator turning for requests that leave the window usable.
    void SetBackgroundBusy(bool busy);

private:
    QWidget* CreateModePanel();
    void GoOffline();
    void UpdateOnlineImages();
    void Animate();

    TMainContext& context_;
    TNoticeLine* noticeLine_;
    QAbstractButton* back_;
    QAbstractButton* forward_;
    TImageBtn* bbtOnLine_;
    TImageBtn* bbtOffline_;
    QLabel* imgOnline_;
    QLabel* accessImage_;
    QTimer animation_;
    int animationStep_ = 0;
    bool backgroundBusy_ = false;
    TCommandSet* pageCommands_ = nullptr;
};

} // namespace norvel
