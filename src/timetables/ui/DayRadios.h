#pragma once

#include "foundation/calendar/Calendar.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace norvel {

/// The radio buttons "平日", "土曜" and "休日".
class TDayRadios : public QWidget {
    Q_OBJECT

public:
    /// In the buttons' object names "%1" stands for "Weekday", "Saturday" and "Holiday".
    explicit TDayRadios(const QString& namePattern, QWidget* parent = nullptr);

    TDayKind Day() const;
    QAbstractButton* Radio(TDayKind day) const;

    /// Emits nothing. A focus that is on one of the buttons follows.
    void SetDay(TDayKind day);

signals:
    /// The user has checked another day.
    void DayChosen(norvel::TDayKind day);

private:
    QButtonGroup* buttons_;
    TDayKind day_ = TDayKind::Weekday;
};

} // namespace norvel
