#pragma once

#include <QWidget>

#include "history/MemoRows.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace norvel {

/// The controls above the memo's list: the period, the totals and the buttons.
class TAccountPanel : public QWidget {
    Q_OBJECT
public:
    TAccountPanel(QDate first, QDate last);

    QDate First() const;
    QDate Last() const;
    void EnableButtons(bool hasRows, bool workbookAvailable);
    /// The totals of the rows, with the uses whose fares the sum leaves out beneath them.
    void ShowTotals(const TMemoRows& rows);

    QPushButton* const CountSBtn;
    QCheckBox* const CountCheckBox; ///< totals and outputs take only the ticked rows
    QPushButton* const MacroBtn;
    QLabel* const ResultLabel;
    QLabel* const ResultNote; ///< shown where the sum leaves out fares that are not known
    QPushButton* const PrintSBtn;
    QPushButton* const FileSBtn;
    QPushButton* const EditSBtn;
    QPushButton* const CopySBtn;
    QPushButton* const DeleteSBtn;

signals:
    void PeriodChanged();

private:
    QLayout* MakePeriodRow();
    QWidget* MakeResultPanel();

    QDateEdit* first_;
    QDateEdit* last_;
};

} // namespace norvel
