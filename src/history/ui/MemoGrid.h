#pragma once

#include "history/MemoRows.h"

#include <QTableWidget>

namespace norvel {

/// The memo's list. It asks its owner to change a row's two boxes, and shows what it is given.
class TMemoGrid : public QTableWidget {
    Q_OBJECT
public:
    enum TColumn {
        Tick,
        Date,
        Candidate,
        Board,
        Leave,
        Route,
        Distance,
        RoundTrip,
        Fare1,
        Note1,
        Fare2,
        Note2,
        Fare3,
        Note3
    };

    TMemoGrid();

    const TMemoRows& Rows() const { return rows_; }
    /// Keeps the scroll position, and selects the rows with those keys; the first that is listed becomes current.
    void SetRows(TMemoRows rows, const QStringList& selectedKeys);
    void SetRow(int index, const TMemoRow& row);
    /// In list order.
    QList<int> SelectedRows() const;
    /// The keys of the selected rows, the current row's first.
    QStringList SelectedKeys() const;
    bool Lists(const QString& key) const;

signals:
    void TickToggleRequested(int row);
    void RoundTripToggleRequested(int row);
    void EditRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowRow(int index);
    void WidenForNumbers();

    TMemoRows rows_;
};

} // namespace norvel
