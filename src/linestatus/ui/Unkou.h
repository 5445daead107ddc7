#pragma once

#include "controls/WindowMemory.h"
#include "linestatus/ui/SettingsPage.h"
#include "platform/Opener.h"
#include "server/net/ServerSession.h"

class QTabWidget;

namespace norvel {

class THtmlView;

/// The window "運行情報". It only asks to be hidden or closed; TStatusMonitor decides.
class TNorvel90C971B8Linestatus : public QWidget {
    Q_OBJECT
public:
    enum class TPage { Status, Settings };

    TNorvel90C971B8Linestatus(const TServerSession& session, const TOpener& opener);

    TStatusSettingsPage& Settings() const { return *settings_; }
    /// Comes to the front. A hidden window opens on the status page, unless no area is watched.
    void Open();
    void Open(TPage page);
    void ShowPageFile(const QString& path);
    TWriteResult SaveSettings() const;

signals:
    void HideRequested();
    void CloseRequested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLayout* MakeButtons();
    void SetPage(TPage page);
    void OpenInBrowser(const QString& address);

    const TServerSession& session_;
    const TOpener& opener_;
    QTabWidget* pages_;
    THtmlView* browser_;
    TStatusSettingsPage* settings_;
    TWindowMemory memory_;
};

} // namespace norvel
