#include "server/run/RequestRunner.h"

#include "foundation/startup/FolderUpkeep.h"

#include <QScopeGuard>

namespace norvel {

TRun::~TRun() {
    DeleteOfflineFiles(Session().Folders(), pendingFirstCopy_); // its second exchange never came
    for (TPendingRecord& record : records_)
        if (record.Discard)
            record.Discard();
}

void TRun::CommitRecords() {
    for (TPendingRecord& record : std::exchange(records_, {}))
        if (record.Commit)
            record.Commit();
}

TServerSession& TRun::Session() const {
    return runner_.session_;
}

TSearchReply TRun::Search(THashString params, const TSearchOptions& options) {
    TNorikae request(Session(), params, Stop());
    request.Options = options;
    request.Recorder = runner_.recorder_;
    request.PendingFirstCopy = pendingFirstCopy_;
    const auto keepPendingCopy = qScopeGuard([&] { pendingFirstCopy_ = request.PendingFirstCopy; });
    try {
        request.Execute();
    } catch (const TError&) {
        if (!request.GetCgiData().Body.isEmpty())
            AnnounceMessage(request.GetCgiData());
        throw;
    }
    records_.push_back(request.TakeRecord());
    TSearchReply reply{request.GetResult(), request.GetCgiData()};
    reply.Doc->SearchParams = params;
    // A search without a route leaves the shown result, and so its forecast, in place.
    if (IsMainRouteSearch(params) && reply.Doc->Status == "0") {
        if (options.Replay) {
            runner_.forecast_.Discard();
        } else {
            runner_.forecast_.Request(params.Get("ST"));
        }
    }
    AnnounceMessage(reply.Header);
    return reply;
}

void TRun::AnnounceMessage(const TCgiData& header) const {
    if (header.Info != "0" && !header.MsgId.isEmpty())
        emit runner_.ServerMessage(header);
}

TRequestRunner::TRequestRunner(TServerSession& session, QObject* parent)
    : QObject(parent), session_(session), forecast_(session) {}

TRunResult TRequestRunner::Run(const QObject* owner, const TWork& work) {
    if (IsRequestRunning())
        return {TRunOutcome::Refused};
    TRun run(*this);
    SetCurrent(&run, owner);
    const auto endRun = qScopeGuard([this] { SetCurrent(nullptr, nullptr); });
    try {
        work(run);
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        if (message == kCancelled || run.Stop().stop_requested())
            return {TRunOutcome::Cancelled};
        return {TRunOutcome::Failed, message};
    }
    run.CommitRecords();
    return {TRunOutcome::Succeeded};
}

TRunResult TRequestRunner::RunWithRetry(const QObject* owner, const TWork& work,
                                        const std::function<bool(const QString&)>& showError) {
    TRunResult result = Run(owner, work);
    while (result.Failed() && showError(result.Error))
        result = Run(owner, work);
    return result;
}

void TRequestRunner::CancelSearch() {
    if (current_ && current_->stop_.request_stop())
        emit CancelRequested();
}

void TRequestRunner::SetCurrent(TRun* run, const QObject* owner) {
    current_ = run;
    owner_ = owner;
    running_ = run != nullptr;
    emit BusyChanged(run != nullptr);
}

} // namespace norvel
