#include "history/ui/Pickers.h"

#include <QKeyEvent>

namespace norvel {

QDateEdit* NewDatePicker(const char* name) {
    auto* picker = new QDateEdit;
    picker->setObjectName(name);
    picker->setDisplayFormat("yyyy/MM/dd");
    picker->setMinimumDate({2002, 1, 1});
    picker->setCalendarPopup(true);
    picker->setKeyboardTracking(false); // a half-typed date must not move the other end of a period
    return picker;
}

TTimePicker::TTimePicker(const char* name) {
    setObjectName(name);
    setDisplayFormat("HH:mm");
    setWrapping(true);
}

void TTimePicker::SetStoredTime(const QString& time) {
    loadedText_ = time;
    loadedTime_ = QTime(0, 0).addSecs((time.left(2).toInt() * 60 + time.mid(2).toInt()) * 60);
    setTime(loadedTime_);
}

QString TTimePicker::StoredTime() const {
    return time() == loadedTime_ ? loadedText_ : time().toString("HHmm");
}

void TTimePicker::stepBy(int steps) {
    if (currentSection() != MinuteSection) {
        QTimeEdit::stepBy(steps);
        return;
    }
    setTime(time().addSecs(steps * 60));
    setSelectedSection(MinuteSection);
}

void TTimePicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)
        stepBy(event->key() == Qt::Key_Plus ? 1 : -1);
    else
        QTimeEdit::keyPressEvent(event);
}

} // namespace norvel
