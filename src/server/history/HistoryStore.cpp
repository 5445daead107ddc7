#include "server/history/HistoryStore.h"

#include "foundation/startup/FolderUpkeep.h"
#include "stations/queries/HistoryWriter.h"

#include <QFileInfo>

namespace norvel {
namespace {

size_t NavigatorIndex(THistoryKind kind) {
    switch (kind) {
    case THistoryKind::StationTimetable:
        return 1;
    case THistoryKind::Bus:
        return 2;
    case THistoryKind::Air:
        return 3;
    default:
        return 0;
    }
}

} // namespace

THistoryStore::THistoryStore(const TStationData& stations, const TFolders& folders, QObject* parent)
    : QObject(parent), stations_(stations),
      folders_(folders), navigators_{TNorvelPNCtrl(stations.Database(), folders),
                                     TNorvelPNCtrl(stations.Database(), folders),
                                     TNorvelPNCtrl(stations.Database(), folders),
                                     TNorvelPNCtrl(stations.Database(), folders)} {}

TPendingRecord THistoryStore::Record(const THashString& params, const TTrainDoc& result,
                                     const TSearchOptions& options) {
    const THistoryKind kind = HistoryKindOf(params.Get("api"));
    const QStringList copies = {params.Get("history_file_name"), params.Get("history_file_name2")};
    const auto discard = [folders = folders_, copies] {
        for (const QString& copy : copies)
            DeleteOfflineFiles(folders, copy);
    };
    static const THistoryDisplay kNoDisplay;
    std::optional<TSearchHistoryRows> rows;
    try {
        rows = MakeSearchHistoryRows(Database(), stations_.Stations(), params, result,
                                     options.Display ? *options.Display : kNoDisplay);
    } catch (const TError&) {
        return {[this, discard] {
                    discard();
                    emit RecordFailed(kHistoryRecordFailed);
                },
                discard};
    }
    const THistoryKey key{params.Get("access_date"), params.Get("access_time")};
    return {[this, kind, key, rows = std::move(*rows), discard, navigate = !options.NoNavigation] {
                Write(kind, key, rows, navigate, discard);
            },
            discard};
}

void THistoryStore::Write(THistoryKind kind, const THistoryKey& key, const TSearchHistoryRows& rows, bool navigate,
                          const std::function<void()>& discard) {
    const THistoryGroup group = HistoryGroupOf(kind);
    const int limit = group == THistoryGroup::Route ? kRouteLimit : kTimetableLimit;
    // The eviction and the new record are one change, so that a failure loses no record.
    std::optional<TDeletedHistoryRecord> oldest;
    const TWriteResult written = WriteSearchHistoryRows(Database(), rows, [&](TConnection& connection) {
        if (CountHistoryRecords(connection, group) >= limit)
            oldest = DeleteOldestHistoryRecord(connection, group);
    });
    if (!written) {
        // A copy without its record would be found by nobody.
        discard();
        // One answered in the same second as another is already there, and has no entry of its own to step to.
        std::optional<THistoryRecord> same;
        try {
            same = LoadHistoryRecord(Database(), key);
        } catch (const TError&) {
        }
        if (!same)
            emit RecordFailed(written.Told(kHistoryRecordFailed));
        return;
    }
    if (oldest && !oldest->Key.Date.isEmpty()) {
        DeleteOfflineFiles(folders_, oldest->FileNames);
        for (TNorvelPNCtrl& navigator : navigators_)
            navigator.Remove(oldest->Key);
        emit Removed(oldest->Key);
    }
    if (navigate) {
        Navigator(kind).Push(key);
        emit NavigatorsChanged();
    }
    emit Recorded(key);
}

bool THistoryStore::DeleteEntries(const THistoryKeys& keys) {
    std::vector<QString> names;
    try {
        for (const THistoryKey& key : keys) {
            if (const std::optional<THistoryRecord> record = LoadHistoryRecord(Database(), key))
                names.push_back(record->Column(THistoryRecord::kReplyNamesColumn));
        }
    } catch (const TError&) {
        return false;
    }
    if (!DeleteHistoryRecords(Database(), keys))
        return false;
    for (const QString& name : names)
        DeleteOfflineFiles(folders_, name);
    for (const THistoryKey& key : keys) {
        for (TNorvelPNCtrl& navigator : navigators_)
            navigator.Remove(key);
        emit Removed(key);
    }
    emit NavigatorsChanged();
    return true;
}

bool THistoryStore::DeleteGroup(THistoryGroup group) {
    const std::optional<THistoryKeys> keys = ListHistoryGroupKeys(Database(), group);
    if (!keys)
        return false;
    if (!keys->empty() && !DeleteEntries(*keys))
        return false;
    if (group == THistoryGroup::Route) {
        Navigator(THistoryKind::Route).Clear();
    } else {
        for (THistoryKind kind : {THistoryKind::StationTimetable, THistoryKind::Bus, THistoryKind::Air})
            Navigator(kind).Clear();
    }
    emit NavigatorsChanged();
    return true;
}

TNorvelPNCtrl& THistoryStore::Navigator(THistoryKind kind) {
    return navigators_[NavigatorIndex(kind)];
}

bool THistoryStore::CopiesExist(const THistoryRecord& record) const {
    const auto exists = [&](const QString& name) {
        return !name.isEmpty() && QFileInfo::exists(OfflineFilePath(folders_, name));
    };
    return exists(record.FirstCopy()) && (!record.HasTwoCopies() || exists(record.SecondCopy()));
}

} // namespace norvel
