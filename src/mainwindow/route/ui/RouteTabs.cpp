#include "mainwindow/route/ui/RouteTabs.h"

#include "controls/Theme.h"
#include "controls/buttons/ButtonPainting.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace norvel {
namespace {

constexpr int kRowWidth = 400;
constexpr int kMaxTabWidth = 50;
constexpr int kNarrowTabWidth = 24;
constexpr int kMinTabWidth = 17;
constexpr int kTabHeight = 24;

} // namespace

TRouteTabs::TRouteTabs(QWidget* parent) : QTabBar(parent) {
    setObjectName("TDetailTabControl");
    setAccessibleName("経路");
    setExpanding(false);
    setDrawBase(false);
    setUsesScrollButtons(false);
    setFocusPolicy(Qt::TabFocus);
    ShowRoutes(0, 0);
}

void TRouteTabs::ShowRoutes(int routes, int current) {
    const QSignalBlocker silence(this);
    while (count() > std::max(routes, 1))
        removeTab(count() - 1);
    while (count() < std::max(routes, 1))
        addTab(QString::number(count() + 1));
    setCurrentIndex(current);
}

QSize TRouteTabs::tabSizeHint(int) const {
    return {std::clamp(kRowWidth / std::max(count(), 1), kMinTabWidth, kMaxTabWidth), kTabHeight};
}

QSize TRouteTabs::minimumTabSizeHint(int) const {
    return {kMinTabWidth, kTabHeight};
}

/// The style's own padding would leave a narrow tab no room for two digits.
void TRouteTabs::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    if (tabRect(0).width() < kNarrowTabWidth)
        painter.setFont(UiFont(10));
    for (int index = 0; index < count(); ++index) {
        QStyleOptionTab tab;
        initStyleOption(&tab, index);
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        painter.drawItemText(tab.rect, Qt::AlignCenter, palette(), isEnabled(), tabText(index), QPalette::WindowText);
        if (hasFocus() && index == currentIndex())
            DrawFocusRing(painter, tab.rect);
    }
}

} // namespace norvel
