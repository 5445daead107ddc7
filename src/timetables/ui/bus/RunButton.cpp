#include "timetables/ui/bus/RunButton.h"

#include <QKeyEvent>

namespace norvel {

TRunButton::TRunButton(const QString& caption, TRequestRunner& runner, QWidget* parent)
    : QPushButton(caption, parent), runner_(runner), caption_(caption) {
    connect(this, &QPushButton::clicked, this, &TRunButton::Clicked);
    connect(&runner, &TRequestRunner::BusyChanged, this, &TRunButton::UpdateState);
    UpdateState();
}

void TRunButton::SetCanStart(bool canStart) {
    canStart_ = canStart;
    UpdateState();
}

void TRunButton::Clicked() {
    if (runner_.IsRunningFor(this))
        runner_.CancelSearch();
    else if (!runner_.IsRequestRunning() && canStart_)
        emit Start();
}

void TRunButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TRunButton::UpdateState() {
    const bool mine = runner_.IsRunningFor(this);
    setText(mine ? "中断" : caption_);
    setEnabled(mine || (!runner_.IsRequestRunning() && canStart_));
}

} // namespace norvel
