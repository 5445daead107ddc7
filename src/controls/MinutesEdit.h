#pragma once

#include <QAbstractSpinBox>

namespace norvel {

/// A number with up and down arrows. The arrows stay within the range, but typed text is left as it is, so that
/// its owner can tell the user what is wrong with it.
class TMinutesEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit TMinutesEdit(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    int Maximum() const { return maximum_; }
    void SetValue(int minutes);

    /// Nothing for a text that is no number.
    std::optional<int> Value() const;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& position) const override;

signals:
    /// The user has moved on to another control.
    void Left();

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void focusOutEvent(QFocusEvent* event) override;

private:
    int minimum_ = 0;
    int maximum_ = 0;
};

} // namespace norvel
