#include "results/ui/share/RegisteredStationList.h"

#include "stations/ui/Fillers.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace norvel {
namespace {

constexpr int kPageRows = 8;

} // namespace

TRegisteredStationList::TRegisteredStationList(const TDatabase& database, QWidget* window)
    : QListWidget(window), database_(database) {
    setObjectName("lbxStationlist");
    resize(180, 150);
    hide();
}

void TRegisteredStationList::Open(QLineEdit* input, QWidget* button) {
    input_ = input;
    button_ = button;
    FillRegisteredStationList(*this, database_);
    Follow();
    show();
    raise();
    setFocus();
}

void TRegisteredStationList::Toggle(QLineEdit* input, QWidget* button) {
    if (isVisible() && input == input_)
        Leave();
    else
        Open(input, button);
}

void TRegisteredStationList::Follow() {
    if (button_)
        move(button_->mapTo(parentWidget(), QPoint(button_->width() - width(), 0)));
}

void TRegisteredStationList::Pick() {
    if (const QListWidgetItem* item = currentItem())
        input_->setText(item->text().section(' ', 0, 0));
    Leave();
}

void TRegisteredStationList::Leave() {
    input_->setFocus();
    hide();
}

void TRegisteredStationList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Pick();
    case Qt::Key_Escape:
    case Qt::Key_Left:
        return Leave();
    case Qt::Key_PageUp:
        return setCurrentRow(std::max(currentRow() - kPageRows, 0));
    case Qt::Key_PageDown:
        return setCurrentRow(std::min(currentRow() + kPageRows, count() - 1));
    case Qt::Key_Backspace:
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

void TRegisteredStationList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->pos()))
        Pick();
}

void TRegisteredStationList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    hide();
}

} // namespace norvel
