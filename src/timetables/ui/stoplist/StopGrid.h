#pragma once

#include "results/timetable/StopTable.h"

#include <QTableView>

namespace norvel {

class TStopGridModel;

/// A stop list as a grid: a column per train under its kind and destination, and a row per station. The current
/// cell marks one train and one station.
class TStopGrid : public QTableView {
    Q_OBJECT

public:
    explicit TStopGrid(QWidget* parent = nullptr);

    /// `percent` is the text size.
    void SetTable(TStopTable table, int percent);
    const TStopTable& Table() const;

    /// Null while no cell is current.
    const TLineData* SelectedTrain() const;

    /// Selects the train at its first station, and scrolls it into the middle.
    void SelectTrain(int index);

signals:
    void SelectedTrainChanged();

    /// By a double click or Enter.
    void TrainActivated();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TStopGridModel* model_;
    QWidget* corner_;
};

} // namespace norvel
