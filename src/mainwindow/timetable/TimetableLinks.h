#pragma once

#include "mainwindow/timetable/AlarmCommand.h"

namespace norvel {

class TNorikaeJikokuForm;
class TNorvel90C971B8Main;
class TRoutePage;

/// Joins routes and timetables: a route opens station timetables and stop lists and sets the alarm, and a departure
/// of a timetable presets the route search.
class TTimetableLinks : public QObject {
public:
    TTimetableLinks(TMainContext& context, TNorvel90C971B8Main& window);
    ~TTimetableLinks() override;

private:
    void OfferAlarm();
    void ShowAlarmState(bool armed);
    void OpenStationTimetable(const QStringList& parameters);
    void ShowTrainTimetable(const QString& linkKey, const QString& message, bool bus);
    void PresetRouteSearch(const QString& stationCode, QTime time);

    TMainContext& context_;
    TNorvel90C971B8Main& window_;
    TRoutePage& routes_;
    TAlarmCommand alarm_;
    std::unique_ptr<TNorikaeJikokuForm> stationWindow_;
};

} // namespace norvel
