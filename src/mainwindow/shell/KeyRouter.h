#pragma once

#include <QObject>

class QKeyEvent;

namespace norvel {

class TPageHost;
class TRequestRunner;

/// Sees the keys of the main window before the focused control does.
class TKeyRouter : public QObject {
public:
    TKeyRouter(TPageHost& pages, TRequestRunner& runner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormKeyDwn(const QKeyEvent& event);
    void CycleFocusZone(int direction);

    TPageHost& pages_;
    TRequestRunner& runner_;
};

} // namespace norvel
