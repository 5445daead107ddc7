#pragma once

#include "results/ResultContext.h"
#include "results/share/OutlookSave.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace norvel {

class TMemo;
class TMinutesEdit;
class TRegisteredStationList;
class TStationEdit;

/// What the calendar form starts with.
struct TAppointmentRoute {
    QString StartName;
    QString GoalName;
    QDateTime Start; ///< an invalid one leaves its inputs as they are
    QDateTime End;
    QString Body;
    QString SearchDate; ///< "yyyymmdd": the landmarks of this day are offered
};

/// Lets the user edit a route's appointment and hands it to the calendar program.
class TOutlookSaveForm : public QDialog {
    Q_OBJECT

public:
    TOutlookSaveForm(TResultContext context, const TOpener& opener, QWidget* parent = nullptr);

    void FillFromRoute(const TAppointmentRoute& route);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// A date input with its time input.
    struct TMomentInput {
        QDateEdit* Date = nullptr;
        QTimeEdit* Time = nullptr;
    };

    TStationEdit* AddStationRow(QFormLayout& form, const QString& caption, const QString& suffix);
    TMomentInput AddMomentRow(QFormLayout& form, const QString& caption, const QString& suffix, QWidget* extra);
    void AddTextRows(QFormLayout& form);
    void AddTimeRows(QFormLayout& form);
    void AddAlarmRow(QFormLayout& form);
    void AddPriorityRow(QFormLayout& form);
    QLayout* NewButtonRow();

    void UpdateLocationText();
    TOutlookSave ReadAppointment();
    void Save();

    TResultContext context_;
    const TOpener& opener_;
    QString searchDate_;
    TRegisteredStationList* registered_;
    TStationEdit* from_ = nullptr;
    TStationEdit* to_ = nullptr;
    QLineEdit* location_ = nullptr;
    QLineEdit* subject_ = nullptr;
    TMemo* body_ = nullptr;
    TMomentInput start_;
    TMomentInput end_;
    QCheckBox* allDay_ = nullptr;
    QRadioButton* alarm_ = nullptr;
    TMinutesEdit* minutes_ = nullptr;
    QRadioButton* high_ = nullptr;
    QRadioButton* low_ = nullptr;
};

} // namespace norvel
