#pragma once

#include <QWidget>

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

    QPushButton* const CountSBtn;
    QCheckBox* const CountCheckBox; ///< totals and outputs take only the ticked rows
    QPushButton* const MacroBtn;
    QLabel* const ResultLabel;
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
