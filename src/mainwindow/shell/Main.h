#pragma once

#include "mainwindow/Shell.h"
#include "mainwindow/shell/DataUpdateTrigger.h"
#include "platform/Files.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

namespace norvel {

class TAirPage;
class TAreaMatchStrip;
class TBusPage;
class THeaderBar;
class TKeyRouter;
class TMainMenu;
class TPageHost;
class TRoutePage;
class TTimetablePage;
class TTrayController;
struct TMainContext;

/// The route finder's window. It only puts the menu, the header, the pages and the strip together, and decides what
/// showing and closing mean.
class TNorvel90C971B8Main : public QMainWindow, public TShell {
    Q_OBJECT

public:
    explicit TNorvel90C971B8Main(TMainContext& context);
    ~TNorvel90C971B8Main() override;

    QWidget* Window() override { return this; }
    TPageKind ActivePage() const override;
    void ShowSearchPage(TPageKind kind, TSubPage subPage) override;
    void FocusFirstInput() override;
    void RequestAreaMatch(const QString& code, const QString& latitude, const QString& longitude) override;
    void OpenProductPage(const QString& page) override;
    void SearchEnded() override;
    QDateTime InputDateTime() const override;

    TPageHost& Pages() const { return *pages_; }
    TRoutePage& RoutePage() const { return *routePage_; }
    TTimetablePage& TimetablePage() const { return *timetablePage_; }
    TBusPage& BusPage() const { return *busPage_; }
    TAirPage& AirPage() const { return *airPage_; }
    TMainMenu& Menu() const { return *menu_; }
    TTrayController& Tray() const { return *tray_; }
    TDataUpdateTrigger& DataUpdateTrigger() { return dataUpdateTrigger_; }

    /// Shows the window, also from the tray or the task bar, and raises it with its dialogs.
    void Restore();

    /// Closes the window and ends the program even when it is resident.
    void Quit();
    /// The end of the desktop session: ends the program as a close from the menu does, without asking.
    void EndSession();

    /// Asked before the program ends; false keeps it running.
    std::function<bool()> MayQuit;

    /// A save of a feature's own settings that runs as the window closes, so that its failure is told with the
    /// window's own.
    void AddCloseSave(std::function<TWriteResult()> save) { closeSaves_.push_back(std::move(save)); }

signals:
    /// The window hides or ends: secondary windows close too.
    void ReleasingWindows();

    /// Everything is saved and the program can end.
    void Ended();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void AddPages();
    void OfferPageCommands();
    void PageChanged();
    void BusyChanged(bool busy);
    void RestoreLayout();
    TWriteResult SaveLayout();
    void ShowPendingNoticeMessage();
    /// Runs the close steps also while a modal dialog is open.
    void CloseNow();

    TMainContext& context_;
    std::vector<std::function<TWriteResult()>> closeSaves_;
    TMainMenu* menu_;
    THeaderBar* header_;
    TPageHost* pages_;
    TRoutePage* routePage_ = nullptr;
    TTimetablePage* timetablePage_ = nullptr;
    TBusPage* busPage_ = nullptr;
    TAirPage* airPage_ = nullptr;
    TAreaMatchStrip* areaMatch_;
    TTrayController* tray_;
    TDataUpdateTrigger dataUpdateTrigger_;
    std::unique_ptr<TKeyRouter> keys_;
    QRect normalBounds_;
    bool quitOnClose_ = false;
    bool closeWhenIdle_ = false;
    bool sessionEnding_ = false;
};

} // namespace norvel
