#include "controls/MinutesEdit.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace norvel {

TMinutesEdit::TMinutesEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    lineEdit()->setMaxLength(2);
    setAlignment(Qt::AlignRight);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFixedWidth(52);
}

void TMinutesEdit::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    lineEdit()->setMaxLength(std::max(2, static_cast<int>(QString::number(maximum).size())));
}

void TMinutesEdit::SetValue(int minutes) {
    lineEdit()->setText(QString::number(std::max(minimum_, std::min(minutes, maximum_))));
}

std::optional<int> TMinutesEdit::Value() const {
    return ParseInt(text());
}

void TMinutesEdit::stepBy(int steps) {
    SetValue(Value().value_or(minimum_) + steps);
}

QValidator::State TMinutesEdit::validate(QString& input, int&) const {
    return input.isEmpty() || TTool::IsNumeric(input) ? QValidator::Acceptable : QValidator::Invalid;
}

void TMinutesEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
        emit Left();
}

} // namespace norvel
