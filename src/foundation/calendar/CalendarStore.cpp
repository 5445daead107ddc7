#include "foundation/calendar/CalendarStore.h"

namespace norvel {

TCalendarStore::TCalendarStore(const TFolders& folders) : folders_(folders), calendar_(TCalendar::Load(folders)) {}

void TCalendarStore::Reload() {
    calendar_ = TCalendar::Load(folders_);
    emit Changed();
}

} // namespace norvel
