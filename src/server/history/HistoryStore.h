#pragma once

#include "server/history/HistoryNavigator.h"
#include "server/requests/Norikae.h"
#include "stations/StationData.h"
#include "stations/queries/HistoryWriter.h"

#include <QObject>

#include <array>

namespace norvel {

/// The search history of the route finder: it records every search that the requests hand it, keeps each group
/// within its limit, deletes records with their reply copies, and holds the navigator of each kind of page.
/// User-interface thread only.
/// What the user reads when a search could not be recorded: the file and the cause where they are known, also when
/// the record's rows could not be made.
QString HistoryRecordFailureText(const TWriteResult& written);
QString HistoryRecordFailureText(const TError& error);
/// What the history window tells when records could not be deleted.
QString HistoryDeleteFailureText(const TWriteResult& deleted);

class THistoryStore : public QObject, public TSearchRecorder {
    Q_OBJECT

public:
    static constexpr int kRouteLimit = 100;
    static constexpr int kTimetableLimit = 30;

    THistoryStore(const TStationData& stations, const TFolders& folders, QObject* parent = nullptr);

    /// Evicts the oldest record of a full group and writes the new one, both or neither. When the record cannot be
    /// written its reply copies are deleted and RecordFailed tells why; the search itself stands.
    TPendingRecord Record(const THashString& params, const TTrainDoc& result, const TSearchOptions& options) override;

    /// Deletes the records and then their reply copies, and drops them from the navigators. A failure, with the file
    /// and the cause where the disk refused, has deleted nothing.
    TWriteResult DeleteEntries(const THistoryKeys& keys);
    /// The same for every record of the group; the navigators of the group are cleared.
    TWriteResult DeleteGroup(THistoryGroup group);

    /// The navigator of a page: route and last-train searches share one.
    TNorvelPNCtrl& Navigator(THistoryKind kind);

    const TDatabase& Database() const { return stations_.Database(); }
    const TFolders& Folders() const { return folders_; }

    /// Whether the reply copies of a record are all in the Offline folder.
    bool CopiesExist(const THistoryRecord& record) const;

signals:
    void Recorded(const norvel::THistoryKey& key);
    /// A record went to make room, or was deleted.
    void Removed(const norvel::THistoryKey& key);
    /// The back and forward buttons may have to change.
    void NavigatorsChanged();
    /// A search was shown but could not be recorded; the text is the user's.
    void RecordFailed(const QString& message);

private:
    void Write(THistoryKind kind, const THistoryKey& key, const TSearchHistoryRows& rows, bool navigate,
               const std::function<void()>& discard);

    const TStationData& stations_;
    TFolders folders_;
    std::array<TNorvelPNCtrl, 4> navigators_; ///< route, station timetable, bus, air
};

} // namespace norvel
