#include "server/requests/Norikae.h"

#include "foundation/reply/XMLParser.h"
#include "foundation/startup/FolderUpkeep.h"
#include "server/requests/AnswerCodes.h"

#include <QScopeGuard>

namespace norvel {
namespace {

constexpr char kBusApi[] = "bus";
constexpr char kAirportBusId[] = "tarvo_kuko";
constexpr char kFirstView[] = "2";
constexpr char kSecondView[] = "0";

template <class TBusPart>
QString FunctionCode(const TBusPart& part) {
    return part && part->Func ? part->Func->Cd : QString();
}

void CheckBusResult(const TTrainDoc& result, bool isAirportBus) {
    const QString code = isAirportBus ? FunctionCode(result.BusInfo2) : FunctionCode(result.BusInfo);
    if (code != "0")
        throw TError(code == "6" ? kNoBusFound : kNoRouteFound);
}

void ClearServiceStatusFlags(TTrainDoc& result) {
    if (!result.RouteList)
        return;
    for (TRoute& route : *result.RouteList)
        route.ShowTrafficInfo = false;
}

} // namespace

bool IsMainRouteSearch(const THashString& params) {
    const QString api = params.Get("api");
    return (api == "Norikae" || api == "Shuden") && params.Get("TR") == "0";
}

TNorikae::TNorikae(TServerSession& session, THashString& params, const std::stop_token& stop)
    : TServerRcvs(session, stop), params_(params) {}

TNorikae::~TNorikae() = default;

std::unique_ptr<TTrainDoc> TNorikae::GetResult() {
    return std::move(result_);
}

void TNorikae::Execute() {
    session_.AddCommonParams(params_);
    auto onFailure = qScopeGuard([this] {
        result_.reset();
        DiscardCopies();
    });
    if (Options.Replay) {
        const bool second = IsTimetable() && params_.Get("NF") == kSecondView;
        sender_.LoadReplyCopy(second ? Options.Replay->ReplyName2 : Options.Replay->ReplyName);
        ReadHeader(ReadReply());
    } else {
        ReadHeader(ExchangeWithClockRetry(params_, [this] { Send(); }));
    }
    ReadResult();
    RecordSearch();
    onFailure.dismiss();

    result_->CopyTrafficInfoNoticeToRoutes();
    if (Options.Replay && IsMainRouteSearch(params_))
        ClearServiceStatusFlags(*result_);
}

void TNorikae::Send() {
    DeleteOfflineFiles(session_.Folders(),
                       std::exchange(ownCopy_, {})); // that of a reply which only asked for another date
    sender_.SendRequest(params_.Get("api") == kBusApi ? TEndpoint::Bus : TEndpoint::Norikae, params_);
    if (params_.Get("history_off") != "1")
        ownCopy_ = params_.Get("history_file_name");
}

void TNorikae::ReadHeader(const TInformation& reply) {
    TakeAnswerCode(reply);
    cgiData_.Info = HashStringGet(reply.Head, "INFO");
    cgiData_.Date = HashStringGet(reply.Head, "DATE");
    cgiData_.Time = HashStringGet(reply.Head, "TIME");
    cgiData_.AppVer = HashStringGet(reply.Head, "APPVER");
    cgiData_.MsgId = HashStringGet(reply.Head, "MSGID");
    cgiData_.Button = HashStringGet(reply.Data, "BUTTON");
    cgiData_.Url = HashStringGet(reply.Data, "URL");
    cgiData_.Length = HashStringGet(reply.Data, "LENGTH");
    cgiData_.Body = reply.InfoLines.value_or(QStringList());
    CheckOverAccess();
    CheckAnswerCode({"80", "81", "88", "89", "90", "91", "92", "93", "99"});
}

void TNorikae::ReadResult() {
    const QString api = params_.Get("api");
    try {
        result_ = TXMLParser::ParseRouteXml(sender_.ReplyLines(), api);
    } catch (const TError&) {
        throw TError(kCommunicationError);
    }
    if (!result_)
        throw TError("結果が取得できませんでした。");
    if (api == kBusApi)
        CheckBusResult(*result_, params_.Get("id") == kAirportBusId);
}

void TNorikae::RecordSearch() {
    const QString& code = cgiData_.StatusCode;
    const bool answered = code == kAnswerOk || code == kAnswerOkWithNote || code.isEmpty();
    const bool recorded = Recorder && !ownCopy_.isEmpty() && answered && result_->Status == "0";
    if (recorded || Options.KeepAccessStamp) {
        params_.Put("access_date", cgiData_.Date);
        params_.Put("access_time", cgiData_.Time);
    }
    if (!recorded)
        return DiscardCopies();
    if (IsTimetable() && params_.Get("NF") == kFirstView) {
        DeleteOfflineFiles(session_.Folders(), std::exchange(PendingFirstCopy, ownCopy_));
        return;
    }
    if (IsTimetable() && !PendingFirstCopy.isEmpty()) {
        params_.Put("history_file_name", PendingFirstCopy);
        params_.Put("history_file_name2", ownCopy_);
    }
    record_ = Recorder->Record(params_, *result_, Options);
    ownCopy_.clear(); // the record owns it now
    if (IsTimetable())
        PendingFirstCopy.clear();
}

void TNorikae::DiscardCopies() {
    DeleteOfflineFiles(session_.Folders(), std::exchange(ownCopy_, {}));
    if (IsTimetable() && params_.Get("history_off") != "1")
        DeleteOfflineFiles(session_.Folders(), std::exchange(PendingFirstCopy, {}));
}

bool TNorikae::IsTimetable() const {
    const QString api = params_.Get("api");
    return api == "TimeTable" || api == "TimeTableAll";
}

} // namespace norvel
