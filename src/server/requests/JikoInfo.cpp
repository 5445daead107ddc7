#include "server/requests/JikoInfo.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/UrlCoding.h"

namespace norvel {
namespace {

JikoRecord MakeRecord(const TOperate& report) {
    JikoRecord record{report.Line, report.RouteLine, report.Company, {}};
    for (qsizetype i = 0; i < std::ssize(report.Texts); ++i) {
        const QString date = report.Dates.value(i);
        const QString time = report.Times.value(i);
        record.Entries.push_back(
            {report.Texts[i].value(0), date.left(4), date.mid(4, 2), date.mid(6, 2), time.left(2), time.mid(2, 2)});
    }
    return record;
}

} // namespace

TJikoInfo3::TJikoInfo3(TServerSession& session, QString lineName, const std::stop_token& stop)
    : TServerRcvs(session, stop), lineName_(std::move(lineName)) {}

void TJikoInfo3::Execute() {
    THashString params{{"FC", "20"}};
    session_.AddSignature(params, Date);
    params.Put("line", UrlEncode(lineName_));
    session_.AddDistribution(params);
    params.Put("appver", kProtocolVersion);
    params.Put("CHAR", "1");
    params.Put("AN", "0");
    session_.AddCommonParams(params);
    const auto reply =
        ExchangeWithClockRetry<TMove>(params, [&] { sender_.SendRequest(TEndpoint::Linestatus, params); });
    TakeAnswerCode(reply);

    const int announced =
        ParseInt(HashStringGet(reply.Data, "NUMBER")).value_or(ParseIntOr(HashStringGet(reply.Head, "NUMBER"), 0));
    for (const TOperate& report : reply.Operations) {
        if (std::ssize(records_) < announced)
            records_.push_back(MakeRecord(report));
    }
}

} // namespace norvel
