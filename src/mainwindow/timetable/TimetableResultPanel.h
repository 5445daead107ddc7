#pragma once

#include <QWidget>

class QComboBox;

namespace norvel {

class TCommandSet;
class TDayRadios;
class TStationTimetableView;
struct TTimetableServices;

/// The sheet "結果をみる" of the timetable page. It only lays its controls out.
class TTimetableResultPanel : public QWidget {
public:
    /// The output buttons run the commands.
    TTimetableResultPanel(const TTimetableServices& services, TCommandSet& commands);

    QComboBox* const Directions;
    TDayRadios* const Days;
    TStationTimetableView* const View;
};

} // namespace norvel
