#pragma once

#include "server/requests/ServerRcvs.h"

#include <functional>
#include <memory>
#include <optional>

namespace norvel {

struct THistoryDisplay;
struct TTrainDoc;

/// The reply copies, in the Offline folder, that answer a replayed search in place of the server.
struct TReplayFiles {
    QString ReplyName;
    QString ReplyName2; ///< the second exchange (`NF` "0") of a station timetable
};

/// What a search needs besides its parameters.
struct TSearchOptions {
    std::optional<TReplayFiles> Replay = {};
    bool NoNavigation = false;                ///< record it, but keep it out of back and forward
    bool KeepAccessStamp = false;             ///< fill `access_date` and `access_time` even with `history_off`
    const THistoryDisplay* Display = nullptr; ///< the names of a bus or air search, for the history
};

/// A search that is recorded once the user's action that made it has shown its result. Either call may be empty.
struct TPendingRecord {
    std::function<void()> Commit;  ///< writes the record
    std::function<void()> Discard; ///< drops it with its reply copies
};

/// The search history, as the requests see it.
class TSearchRecorder {
public:
    virtual ~TSearchRecorder() = default;

    /// Called once per successful live search, a station timetable's two exchanges counting as one. `params` holds
    /// `access_date`, `access_time`, `history_file_name` and, for such a pair, `history_file_name2`. What it needs
    /// of the arguments is taken now; the record is written only by Commit.
    virtual TPendingRecord Record(const THashString& params, const TTrainDoc& result,
                                  const TSearchOptions& options) = 0;
};

/// A route, last-train, timetable, bus or air search, chosen by the table's `api`.
/// Programs with a search button run it through TRun::Search.
class TNorikae : public TServerRcvs {
public:
    /// The table stays the caller's; Execute adds to it.
    TNorikae(TServerSession& session, THashString& params, const std::stop_token& stop = {});
    ~TNorikae() override;

    void Execute() override;
    /// Hands over the result; null unless Execute succeeded.
    std::unique_ptr<TTrainDoc> GetResult();
    /// Hands over the record of a successful live search, for its caller to commit or discard.
    TPendingRecord TakeRecord() { return std::exchange(record_, {}); }

    TSearchOptions Options;
    /// Without a recorder no reply copy stays behind.
    TSearchRecorder* Recorder = nullptr;
    /// The copy made by a station timetable's first exchange (`NF` "2"), which waits to be recorded with the second.
    /// The first exchange leaves it here; the caller gives it to the second, or else deletes the file.
    QString PendingFirstCopy;

private:
    void Send();
    void ReadHeader(const TInformation& reply);
    void ReadResult();
    void RecordSearch();
    void DiscardCopies();
    bool IsTimetable() const;

    THashString& params_;
    std::unique_ptr<TTrainDoc> result_;
    QString ownCopy_;
    TPendingRecord record_;
};

/// Whether the table asks for whole routes, as opposed to a timetable or the stations passed on one route.
bool IsMainRouteSearch(const THashString& params);

} // namespace norvel
