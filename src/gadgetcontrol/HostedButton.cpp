#include "gadgetcontrol/HostedButton.h"

#include "gadgetcontrol/Dispatch.h"

#include <QKeyEvent>

namespace norvel {
namespace {

constexpr int kDragCursor = -12;

} // namespace

THostedButton::THostedButton(IButtonXEvents* const& sink) : sink_(sink) {
    for (const char* flag : {"Cancel", "WordWrap", "DoubleBuffered", "AlignDisabled", "RightToLeft", "SubComponent"})
        setProperty(flag, false);
    setProperty("DragCursor", kDragCursor);
    for (const char* number : {"DragMode", "VisibleDockClientCount", "ReadingFlags"})
        setProperty(number, 0);
    connect(this, &QPushButton::clicked, [this] {
        if (sink_)
            sink_->OnClick();
    });
}

void THostedButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && property("Cancel").toBool())
        return click();
    if (!sink_ || event->text().isEmpty())
        return QPushButton::keyPressEvent(event);
    auto key = static_cast<int16_t>(event->text().front().unicode());
    sink_->OnKeyPress(key);
    const QChar character(key & 0xFF);
    QKeyEvent changed(QEvent::KeyPress, character.toUpper().unicode(), event->modifiers(), character);
    QPushButton::keyPressEvent(character == event->text().front() ? event : &changed);
}

} // namespace norvel
