#pragma once

#include "timetables/station/StationTimetable.h"
#include "timetables/ui/TimetableServices.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace norvel {

class TDayRadios;
class TStationTimetableView;

/// The window "時刻表": the timetable of a station at which a route boards a train.
class TNorikaeJikokuForm : public QWidget {
    Q_OBJECT

public:
    /// A window that is not showing opens beside `owner`, or over it, wholly on its screen.
    explicit TNorikaeJikokuForm(const TTimetableServices& services, const QWidget* owner = nullptr);

    /// Takes line-station code, week pattern, direction code and notation, fetches that timetable and shows it.
    /// False, with the window closed, when the fetch failed or was cancelled.
    bool OpenForStation(const QStringList& parameters);

signals:
    /// The user wants a route search to start at this station and time.
    void DepartureChosen(const QString& stationCode, QTime time);

    /// After every fetch, which may have brought a system notice.
    void FetchEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayOut();
    TRunResult FetchWithRetry(const TTimetableQuery& query);
    void ChangeDirection();
    void ChangeDay(TDayKind day);
    void SelectShownDirection();
    void UpdateControls();

    TTimetableServices services_;
    const QWidget* owner_;
    QLabel* header_;
    QComboBox* directions_;
    TDayRadios* days_;
    QPushButton* ticker_;
    QPushButton* print_;
    TStationTimetableView* view_;
};

} // namespace norvel
