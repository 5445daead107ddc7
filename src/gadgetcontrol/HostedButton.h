#pragma once

#include <QPushButton>

namespace norvel {

class IButtonXEvents;

/// The button that a control wraps. Its Qt properties carry the members of the same meaning.
class THostedButton : public QPushButton {
public:
    /// `sink` is the control's own pointer, so that the button always sees the connected one.
    explicit THostedButton(IButtonXEvents* const& sink);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    IButtonXEvents* const& sink_;
};

} // namespace norvel
