#pragma once

#include "platform/Files.h"
#include "stations/db/Database.h"

namespace norvel {

/// The lock that the expense memo holds while a row is being edited, and the route finder while it records.
/// It is tried without waiting and keeps no reader out. Its file is named so that no restore deletes it.
class TExpenseLock : public TFileLock {
public:
    explicit TExpenseLock(const TDatabase& database) : TFileLock(database.Folder() + "_L2000001.lock", TWait::No) {}
};

} // namespace norvel
