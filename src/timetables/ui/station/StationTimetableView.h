#pragma once

#include "timetables/station/TimetableFiles.h"
#include "timetables/ui/TimetableServices.h"

#include <QWidget>

class QHBoxLayout;
class QTabBar;

namespace norvel {

class TTimetableBrowser;

/// A station timetable under the tabs "略称表記" and "詳細表記", with everything that can be done with it. The tab is
/// the setting `Notation`, so all such views switch together.
class TStationTimetableView : public QWidget {
    Q_OBJECT

public:
    TStationTimetableView(const TTimetableServices& services, TTimetableOwner owner, QWidget* parent = nullptr);

    /// Shows the day of a new timetable. When that cannot be written it throws TError, and the old one stays.
    void Show(TStationTimetable timetable, TDayKind day);

    /// Shows another day of the same timetable, if there is one; throws likewise.
    void ShowDay(TDayKind day);
    void Clear();

    /// Null until a timetable has been given.
    const TStationTimetable* Timetable() const { return timetable_ ? &*timetable_ : nullptr; }
    TDayKind ShownDayKind() const { return day_; }

    /// False also while the view says that nothing runs on the day. The routines below need it to be true.
    bool HasDepartures() const { return timetable_ && timetable_->RunsOn(day_); }
    const TTimetableInfo& Info() const;
    void Print();
    void SaveHtml();
    void RunTicker();

    void FocusBrowserDocument();

    /// Puts a button at the right end of the tab row.
    void AddCornerButton(QWidget* button);

signals:
    void Changed();

    /// The user wants a route search to start at this station and time.
    void DepartureChosen(const QString& stationCode, QTime time);

private:
    TNotation Notation() const;
    void WriteFiles(const TStationTimetable& timetable, TDayKind day);
    void NotationChanged();
    void Draw();
    void UpdateEnabled();
    void FollowLink(const QString& address);

    TTimetableServices services_;
    TTimetableOwner owner_;
    TTimetableFiles files_;
    std::optional<TStationTimetable> timetable_;
    TDayKind day_ = TDayKind::Weekday;
    QHBoxLayout* tabRow_;
    QTabBar* tabs_;
    TTimetableBrowser* browser_;
};

} // namespace norvel
