#pragma once

#include "foundation/model/TrainDoc.h"
#include "server/requests/AnswerCodes.h"
#include "server/requests/Norikae.h"
#include "server/requests/Tenki.h"

#include <atomic>

namespace norvel {

class TRequestRunner;

/// The answer to a search. Its status is the caller's to check (CheckResultStatus).
struct TSearchReply {
    std::unique_ptr<TTrainDoc> Doc; ///< never null; its SearchParams are the table as it was sent
    TCgiData Header;

    /// The server's date and time, by which the search history and the expense memo know this search.
    QString MemoKey() const { return Header.Date + Header.Time; }
};

/// The exchanges of one user action. Whatever is sent through it ends with TCancelledError when the user cancels.
class TRun {
public:
    ~TRun();
    Q_DISABLE_COPY_MOVE(TRun)

    TServerSession& Session() const;
    /// Give this to every other request of the run: TJikoInfo3 request(run.Session(), line, run.Stop()).
    std::stop_token Stop() const { return stop_.get_token(); }

    /// Runs a TNorikae: records it once the run has succeeded (a run that fails afterwards, as by a result that cannot
    /// be shown, records nothing), announces the server's message, and starts the destination forecast of a route
    /// search. Both exchanges of a station timetable belong into one run. Throws TError.
    TSearchReply Search(THashString params, const TSearchOptions& options = {});

private:
    friend class TRequestRunner;
    explicit TRun(TRequestRunner& runner) : runner_(runner) {}

    void AnnounceMessage(const TCgiData& header) const;
    /// Writes the records of the run's searches, which the run has shown.
    void CommitRecords();

    TRequestRunner& runner_;
    std::vector<TPendingRecord> records_;
    std::stop_source stop_;
    QString pendingFirstCopy_;
};

enum class TRunOutcome {
    Succeeded,
    Cancelled,
    Failed,
    Refused, ///< another run was in progress, so nothing was done
};

/// How a run ended.
struct TRunResult {
    TRunOutcome Outcome = TRunOutcome::Refused;
    QString Error = {}; ///< the user's message, when it failed

    bool Succeeded() const { return Outcome == TRunOutcome::Succeeded; }
    bool Failed() const { return Outcome == TRunOutcome::Failed; }
};

/// Lets the windows of a program run one thing at a time against the servers, and holds the busy state from which
/// their captions and enabling follow. User-interface thread only.
class TRequestRunner : public QObject {
    Q_OBJECT

public:
    using TWork = std::function<void(TRun&)>;

    explicit TRequestRunner(TServerSession& session, QObject* parent = nullptr);

    TServerSession& Session() const { return session_; }
    /// Null, as at first, for a program without a search history.
    void SetRecorder(TSearchRecorder* recorder) { recorder_ = recorder; }

    /// Is busy while `work` runs, and turns what it throws into the result. `owner` is the button or window that
    /// started the run, and so the one that offers "中断".
    TRunResult Run(const QObject* owner, const TWork& work);
    /// After each failure, once no longer busy, `showError` shows the message and tells whether to run again.
    TRunResult RunWithRetry(const QObject* owner, const TWork& work,
                            const std::function<bool(const QString&)>& showError);

    bool IsRequestRunning() const { return current_ != nullptr; }
    bool IsRunningFor(const QObject* owner) const { return IsRequestRunning() && owner_ == owner; }
    /// The same as IsRequestRunning, for background jobs.
    const std::atomic<bool>& SearchRunning() const { return running_; }

    /// Only asks: the run ends when control has returned to it. Harmless while nothing runs.
    void CancelSearch();

    /// The weather at the destination of the last live route search.
    TForecastLoader& DestinationForecast() { return forecast_; }

signals:
    void BusyChanged(bool busy);
    /// CancelSearch has met a run; background requests that belong to it should stop too.
    void CancelRequested();
    /// A reply carried a system notice, which may be one that is logged already.
    void ServerMessage(const norvel::TCgiData& header);

private:
    friend class TRun;

    void SetCurrent(TRun* run, const QObject* owner);

    TServerSession& session_;
    TSearchRecorder* recorder_ = nullptr;
    TRun* current_ = nullptr;
    const QObject* owner_ = nullptr;
    std::atomic<bool> running_ = false;
    TForecastLoader forecast_;
};

} // namespace norvel
