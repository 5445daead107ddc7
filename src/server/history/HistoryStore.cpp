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

namespace {

constexpr char kHistoryRecordFailed[] = "検索履歴を記録できませんでした。";

} // namespace

QString HistoryRecordFailureText(const TWriteResult& written) {
    return written.Told(kHistoryRecordFailed);
}

QString HistoryRecordFailureText(const TError& error) {
    return error.Told(kHistoryRecordFailed);
}

QString HistoryDeleteFailureText(const TWriteResult& deleted) {
    return deleted.Told("データベースエラー");
}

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
    } catch (const TError& error) {
        return {[this, discard, failed = HistoryRecordFailureText(error)] {
                    discard();
                    emit RecordFailed(failed);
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
            emit RecordFailed(HistoryRecordFailureText(written));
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

TWriteResult THistoryStore::DeleteEntries(const THistoryKeys& keys) {
    std::vector<QString> names;
    try {
        for (const THistoryKey& key : keys) {
            if (const std::optional<THistoryRecord> record = LoadHistoryRecord(Database(), key))
                names.push_back(record->Column(THistoryRecord::kReplyNamesColumn));
        }
    } catch (const TError& error) {
        return error.Failure().value_or(TWriteFailure{});
    }
    if (const TWriteResult deleted = DeleteHistoryRecords(Database(), keys); !deleted)
        return deleted;
    for (const QString& name : names)
        DeleteOfflineFiles(folders_, name);
    for (const THistoryKey& key : keys) {
        for (TNorvelPNCtrl& navigator : navigators_)
            navigator.Remove(key);
        emit Removed(key);
    }
    emit NavigatorsChanged();
    return {};
}

TWriteResult THistoryStore::DeleteGroup(THistoryGroup group) {
    const std::optional<THistoryKeys> keys = ListHistoryGroupKeys(Database(), group);
    if (!keys)
        return TWriteFailure{};
    if (const TWriteResult deleted = keys->empty() ? TWriteResult() : DeleteEntries(*keys); !deleted)
        return deleted;
    if (group == THistoryGroup::Route) {
        Navigator(THistoryKind::Route).Clear();
    } else {
        for (THistoryKind kind : {THistoryKind::StationTimetable, THistoryKind::Bus, THistoryKind::Air})
            Navigator(kind).Clear();
    }
    emit NavigatorsChanged();
    return {};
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
