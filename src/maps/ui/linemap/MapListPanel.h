#pragma once

#include "maps/linemap/MapSelection.h"

#include <QWidget>

class QListWidget;

namespace norvel {

/// A titled list beside the line map: its lines, or the stations of one line.
class TMapListPanel : public QWidget {
    Q_OBJECT
public:
    TMapListPanel(const QString& title, const char* listName, QWidget* parent = nullptr);

    void Show(const TMapList& contents);

signals:
    /// By the user, with the mouse or the keys.
    void RowChosen(int row);

private:
    QListWidget* list_;
    TChoices shown_;
    bool showing_ = false;
};

} // namespace norvel
