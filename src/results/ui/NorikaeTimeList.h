#pragma once

#include "results/route/TransferMinutes.h"

#include <QListWidget>

namespace norvel {

/// The list of transfer minutes that floats beside a transfer-time button. It closes when it loses the focus.
class TNorikaeTimeList : public QListWidget {
    Q_OBJECT

public:
    TNorikaeTimeList(TTransferTime transfer, QWidget* parent);

    /// Shows the list with "指定なし" level with the point, as far as the parent has room.
    void OpenAt(const QPoint& anchor);
    void CloseList();

signals:
    /// A time was picked, and confirmed if it is shorter than the standard.
    void Chosen(const QString& paramNT);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplySelection();
    /// The row of a number of minutes; that of "指定なし" when it is not on offer.
    int RowOf(int minutes) const;

    TTransferTime transfer_;
    std::vector<int> values_;
};

} // namespace norvel
