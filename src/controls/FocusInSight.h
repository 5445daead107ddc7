#pragma once

#include <QObject>

#include <functional>

class QScrollArea;
class QWidget;

namespace norvel {

/// Scrolls an area so that whatever takes the keyboard focus inside it is in view: a control reached by Tab or
/// Shift+Tab, from within the area or from outside it, by a shortcut, or given the focus by the program. A click, a
/// window that is activated again and a popup that closes leave the view where the user left it.
class TFocusInSight : public QObject {
public:
    /// Brings into view a control of `area` that lies outside the widget that it scrolls.
    using TBringOther = std::function<void(const QWidget& control)>;

    /// Belongs to `area`. Controls of the widget that the area scrolls are brought into view as Tab brings them;
    /// `bringOther` is for controls that the area holds beside it.
    explicit TFocusInSight(QScrollArea& area, TBringOther bringOther = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea& area_;
    TBringOther bringOther_;
};

} // namespace norvel
