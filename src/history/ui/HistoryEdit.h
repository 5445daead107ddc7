#pragma once

#include "stations/queries/ExpenseEntries.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace norvel {

class TTimePicker;

/// Edits one recorded search: which candidate was taken, and that candidate's values. OK stores them.
class THistoryEditForm : public QDialog {
    Q_OBJECT
public:
    /// `candidates` is not empty; the one with the number `taken` is shown first.
    THistoryEditForm(TDatabase database, std::vector<TExpenseEntry> candidates, int taken, QWidget* parent);

    void accept() override;

signals:
    void DeleteRequested();

private:
    /// The fields of an amount and its note.
    struct TFareFields {
        QLineEdit* Fare;
        QLineEdit* Note;
    };

    void AddRouteFields(QGridLayout& grid);
    void AddFareFields(QGridLayout& grid);
    QLayout* MakeButtons();
    const TExpenseEntry& Candidate() const;
    void ShowCandidate();
    TExpenseEntry EditedEntry() const;

    TDatabase database_;
    std::vector<TExpenseEntry> candidates_;
    QComboBox* candidate_;
    QCheckBox* ticked_;
    QDateEdit* date_;
    QLineEdit* route_;
    QLineEdit* distance_;
    TTimePicker* board_;
    TTimePicker* leave_;
    QCheckBox* roundTrip_;
    QRadioButton* normalFare_;
    QRadioButton* commuterFare_;
    std::array<TFareFields, 3> fares_;
};

} // namespace norvel
