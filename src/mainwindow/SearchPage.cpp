#include "mainwindow/SearchPage.h"

#include <QVariant>
#include <QWidget>

namespace norvel {
namespace {

constexpr const char* kZoneProperty = "focusZone";

} // namespace

void SetFocusZone(QWidget* widget, TFocusZone zone) {
    widget->setProperty(kZoneProperty, static_cast<int>(zone));
}

TFocusZone FocusZoneOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const QVariant zone = widget->property(kZoneProperty); zone.isValid())
            return static_cast<TFocusZone>(zone.toInt());
    }
    return TFocusZone::None;
}

} // namespace norvel
