#pragma once

#include "stations/queries/CommuterPass.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace norvel {

/// The dialog "定期運賃": the pass fares of a route, whose section it registers, and the section registered now.
class TPassForm : public QDialog {
    Q_OBJECT

public:
    TPassForm(const TDatabase& database, QWidget* parent = nullptr);

    /// The route's offer, or nothing when there is no route result.
    void SetRoute(std::optional<TPassOffer> offer) { offer_ = std::move(offer); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Register();
    void Delete();

    const TDatabase& database_;
    std::optional<TPassOffer> offer_;
    QLineEdit* fares_;
    QLabel* newSection_;
    QLabel* nowSection_;
    QPushButton* register_;
    QPushButton* delete_;
    QPushButton* close_;
};

/// The dialog "定期利用区間確認": the registered section, which it can delete.
class TPassCheckForm : public QDialog {
    Q_OBJECT

public:
    TPassCheckForm(const TDatabase& database, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TDatabase& database_;
    QLabel* nowSection_;
    QPushButton* delete_;
    QPushButton* close_;
};

} // namespace norvel
