#include "timetables/ui/DayRadios.h"

#include "results/timetable/DayKinds.h"
#include "timetables/ui/Named.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace norvel {

TDayRadios::TDayRadios(const QString& namePattern, QWidget* parent)
    : QWidget(parent), buttons_(new QButtonGroup(this)) {
    constexpr const char* kNames[] = {"Weekday", "Saturday", "Holiday"};
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    for (const TDayKind day : kDayKinds) {
        const int id = static_cast<int>(day);
        auto* radio = Named(new QRadioButton(WeekPatternOf(day)), namePattern.arg(kNames[id]));
        buttons_->addButton(radio, id);
        row->addWidget(radio);
    }
    SetDay(day_);
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (std::exchange(day_, TDayKind(id)) != TDayKind(id))
            emit DayChosen(day_);
    });
}

TDayKind TDayRadios::Day() const {
    return day_;
}

QAbstractButton* TDayRadios::Radio(TDayKind day) const {
    return buttons_->button(static_cast<int>(day));
}

void TDayRadios::SetDay(TDayKind day) {
    day_ = day;
    QAbstractButton* radio = buttons_->button(static_cast<int>(day));
    radio->setChecked(true);
    if (isAncestorOf(window()->focusWidget()))
        radio->setFocus();
}

} // namespace norvel
