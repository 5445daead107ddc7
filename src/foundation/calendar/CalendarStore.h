#pragma once

#include "foundation/calendar/Calendar.h"

#include <QObject>

namespace norvel {

/// The calendar that a program goes by, read from the files beside the programs. Whoever takes a day kind from it
/// follows `Changed`, since new files can replace it while the program runs.
class TCalendarStore : public QObject {
    Q_OBJECT

public:
    explicit TCalendarStore(const TFolders& folders);

    /// Stays the same object for the store's life; a reload changes what it answers.
    const TCalendar& Get() const { return calendar_; }

    /// Reads the files again, after they have been replaced.
    void Reload();

signals:
    void Changed();

private:
    TFolders folders_;
    TCalendar calendar_;
};

} // namespace norvel
