#include "linestatus/StatusPoll.h"

#include "foundation/reply/TextParser.h"
#include "server/net/Sender.h"
#include "server/net/ServerErrors.h"
#include "server/requests/AnswerCodes.h"
#include "server/requests/ServerTime.h"

namespace norvel {
namespace {

constexpr char kFunctionAreas[] = "11";
constexpr char kFunctionReports[] = "50";
constexpr char kUnreadableStatus[] = "運行情報の取得に失敗しました";

QString JoinCodes(const TStatusAreas& areas) {
    QStringList codes;
    for (const TStatusAreaRow& area : areas)
        codes << area.Code;
    return codes.join('+');
}

QString GetServerDate(TServerSession& session, const std::stop_token& stop) {
    TServerTime request(session, stop);
    request.Execute();
    return request.GetCgiData().StatusCode == kAnswerOk ? request.GetCgiData().Date : QString();
}

QStringList Ask(const TServerSession& session, THashString params, const std::stop_token& stop) {
    session.AddDistribution(params);
    session.AddCommonParams(params);
    TSender sender(session, stop);
    sender.SendRequest(TEndpoint::Linestatus, params);
    return sender.ReplyLines();
}

TPollResult ReadReports(const QStringList& lines) {
    // A refusal need not have the blocks of an answer.
    const QString code = HashStringGet(TTextParser::ParseTextResponse(lines).Head, "SC");
    if (code == kAnswerOverAccess)
        return {TPollOutcome::OverAccess};
    if (!code.isEmpty() && code != kAnswerOk)
        throw AnswerCodeError(code);
    return {TPollOutcome::Reports, TAccidentList::Parse(lines)};
}

} // namespace

TPollResult PollServiceStatus(TServerSession& session, const TStatusAreas& watched, const std::stop_token& stop) {
    const QString date = GetServerDate(session, stop);
    const QString dcode = session.Sign(date);

    TMove flags;
    try {
        flags = TTextParser::ParseTextResponse<TMove>(Ask(
            session, {{"FC", kFunctionAreas}, {"area", JoinCodes(watched)}, {"date", date}, {"dcode", dcode}}, stop));
    } catch (const TTransportError&) {
        return {TPollOutcome::Unreachable};
    }
    const QString code = HashStringGet(flags.Head, "SC");
    // A reply that does not even say how it answers cannot be read; a refusal says so.
    if (code.isEmpty())
        throw TError(kUnreadableStatus);
    if (code != kAnswerOk)
        return {code == kAnswerOverAccess ? TPollOutcome::OverAccess : TPollOutcome::Refused};

    TStatusAreas flagged = watched;
    std::erase_if(flagged, [&](const TStatusAreaRow& area) { return HashStringGet(flags.Data, area.Key) != "1"; });
    if (flagged.empty())
        return {TPollOutcome::Reports};
    return ReadReports(
        Ask(session, {{"FC", kFunctionReports}, {"date", date}, {"dcode", dcode}, {"area", JoinCodes(flagged)}}, stop));
}

} // namespace norvel
