#include "mainwindow/shell/ModalDialogs.h"

#include "controls/MessageDialog.h"

#include <QApplication>

#include <algorithm>

namespace norvel {
namespace {

/// From the outermost to the innermost.
QWidgetList ModalDialogs() {
    const auto depth = [](const QWidget* dialog) {
        int parents = 0;
        for (const QWidget* widget = dialog; widget; widget = widget->parentWidget())
            ++parents;
        return std::pair(dialog == QApplication::activeModalWidget(), parents);
    };
    QWidgetList dialogs = QApplication::topLevelWidgets();
    dialogs.removeIf([](const QWidget* widget) { return !widget->isVisible() || !widget->isModal(); });
    std::ranges::sort(dialogs, {}, depth);
    return dialogs;
}

bool MustStay(const QWidget* dialog) {
    const auto* message = qobject_cast<const TNorvelMsgForm*>(dialog);
    return (message && message->Persistent) || dialog->property("busy").toBool();
}

} // namespace

void BringDialogsToFront() {
    for (QWidget* dialog : ModalDialogs()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

bool CloseDialogsForHandOver() {
    const QWidgetList dialogs = ModalDialogs();
    if (std::ranges::any_of(dialogs, MustStay)) {
        BringDialogsToFront();
        return false;
    }
    for (auto open = dialogs.rbegin(); open != dialogs.rend(); ++open) {
        // Past any refusal of the dialog's own, such as that of a message without a close box.
        if (auto* dialog = qobject_cast<QDialog*>(*open))
            dialog->QDialog::reject();
        else
            (*open)->close();
    }
    return true;
}

} // namespace norvel
