#pragma once

#include "foundation/calendar/Calendar.h"
#include "results/html/TimetablePages.h"

#include <QSplitter>

namespace norvel {

class THtmlView;
class TSettingsStore;

/// A timetable page above its legend page, for station and bus timetables. It follows the text size of the settings.
class TTimetableBrowser : public QSplitter {
    Q_OBJECT

public:
    /// The names are those of the two views.
    TTimetableBrowser(TSettingsStore& settings, const QString& pageName, const QString& legendName,
                      QWidget* parent = nullptr);

    /// Makes the pages and shows them; without a legend path the page has all the room. Blank on failure.
    void ShowTimetable(const TTimetableSource& source, const QString& pagePath, const QString& legendPath = {});

    /// Writes the page that says so to `pagePath` and shows it.
    void ShowNoServicePage(TDayKind day, const QString& pagePath);
    void ShowBlank();

    THtmlView& Page() const { return *page_; }

private:
    void Load(const QString& pagePath, const QString& legendPath);

    TSettingsStore& settings_;
    THtmlView* page_;
    THtmlView* legend_;
};

} // namespace norvel
