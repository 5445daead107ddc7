#pragma once

#include <QTabBar>

namespace norvel {

/// One numbered tab per route; the more there are, the narrower they get.
class TRouteTabs : public QTabBar {
public:
    explicit TRouteTabs(QWidget* parent = nullptr);

    /// Emits no signal. Without any route one tab stays.
    void ShowRoutes(int routes, int current);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace norvel
