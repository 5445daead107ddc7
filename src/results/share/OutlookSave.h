#pragma once

#include "foundation/model/Station.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <QDateTime>

namespace norvel {

class TOpener;

/// One appointment, which goes to the desktop's calendar program as an iCalendar file (RFC 5545).
struct TOutlookSave {
    enum class TImportance { Low, Normal, High };
    enum class TResult { Saved = 0, NoCalendarProgram = -1, NoFolder = -2, Invalid = -3, NotSaved = -4 };

    QString Subject;
    QString Body;
    QString Location;
    QDateTime Start;
    QDateTime End;
    bool AllDayEvent = false;
    bool ReminderSet = false;
    int ReminderMinutesBeforeStart = 0;
    TImportance Importance = TImportance::Normal;

    /// Saved means that the calendar program has been handed the file.
    /// `written` receives the failure of the file or its folder, where there was one.
    TResult Save(const TFolders& folders, const TOpener& opener, TWriteResult* written = nullptr) const;
};

/// When a departure or arrival takes place; an hour from 24 on lies in the next day. Invalid when the reply does not
/// tell.
QDateTime MomentOf(const TStationPoint& point);

} // namespace norvel
