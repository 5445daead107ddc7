#pragma once

#include "mainwindow/Commands.h"

#include <QMenuBar>

#include <vector>

namespace norvel {

/// The menu bar. An item runs its command on the active page when that offers it, else on the window.
class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(TCommandSet& windowCommands, QWidget* parent = nullptr);

    void SyncMenusWithPage(TCommandSet& pageCommands);

    /// The alarm item offers to cancel the alarm while one is set.
    void SetAlarmArmed(bool armed);

private:
    QMenu* AddMenu(const char* name, const QString& caption);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, TCommand command,
                     const QKeySequence& shortCut = {});
    void AddFileMenu();
    void AddSearchMenu();
    void AddShowMenu();
    void AddToolMenu();
    void AddHelpMenu();
    TCommandSet& SetFor(TCommand command) const;
    void UpdateEnabled();

    TCommandSet& windowCommands_;
    TCommandSet* pageCommands_ = nullptr;
    QMetaObject::Connection pageConnection_;
    std::vector<std::pair<QAction*, TCommand>> items_;
    QAction* mnuMainAlarm_ = nullptr;
};

} // namespace norvel
