#pragma once

#include <QListWidget>

namespace norvel {

class TDatabase;

/// The user's registered stations as a list that drops from a button and fills a station input.
class TRegisteredStationList : public QListWidget {
    Q_OBJECT

public:
    /// The list lies over `window`. The database must outlive it.
    TRegisteredStationList(const TDatabase& database, QWidget* window);

    void Open(QLineEdit* input, QWidget* button);
    void Toggle(QLineEdit* input, QWidget* button);
    /// Keeps the list at its button after the window's layout has changed.
    void Follow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Pick();
    void Leave();

    const TDatabase& database_;
    QLineEdit* input_ = nullptr;
    QWidget* button_ = nullptr;
};

} // namespace norvel
