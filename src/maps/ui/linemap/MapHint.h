#pragma once

#include <QWidget>

class QLabel;

namespace norvel {

/// The box beside the mouse that names a station and its lines, or a line.
class TMapHint : public QWidget {
public:
    explicit TMapHint(QWidget* view);

    /// Below and right of the mouse, or on the other side where the view ends. The title may be empty.
    void ShowAt(QPoint mouse, const QString& title, QStringList lines);

private:
    QLabel* title_;
    QLabel* lines_;
};

} // namespace norvel
