#include "tickboard/TickerRequests.h"

#include "foundation/model/TrainDoc.h"
#include "results/timetable/BoardFile.h"
#include "server/requests/Norikae.h"
#include "stations/queries/LinkQueries.h"

#include <QRegularExpression>

namespace norvel {
namespace {

constexpr int kRuleLength = 62;

} // namespace

THashString TickerTimetableParams(const TServerSession& session, const TBoardKey& board, const QString& serviceDate) {
    return {{"api", "TimeTable"},
            {"SF", board.StationKey},
            {"D", board.DirectionCode},
            {"DW", board.DayType},
            {"TM", "-1"},
            {"PN", "-1"},
            {"NF", "0"},
            {"CHAR", "1"},
            {"AN", "0"},
            {"date", serviceDate},
            {"dcode", session.Sign(serviceDate)},
            {"V", "140"},
            {"ID", "tarvo"},
            {"FC", "100"},
            {"gzip", session.Gzip()},
            {"oem", session.Oem()},
            {"media", session.Media()},
            {"history_off", "1"}};
}

void ShowResultCode(const QString& status) {
    if (status == "0")
        return;
    if (status == "1" || status == "2")
        throw TError("指定された駅は現在サポートしておりません。");
    if (status == "3" || status == "4" || status == "7")
        throw TError(kNoTrainsRunning);
    if (status == "6" || status == "210")
        throw TError("現在アクセス集中のためサーバーが混雑しています。\r\nしばらくしてから再度アクセスしてください。");
    if (status == "100")
        throw TError("データエラー");
    throw TError(kNoRouteFound);
}

QString ServiceInfoText(const std::vector<JikoRecord>& records) {
    QString text;
    for (const JikoRecord& record : records) {
        for (const TJikoEntry& entry : record.Entries)
            text += entry.Text + ' ';
    }
    return text;
}

QStringList ServiceInfoLines(const TDatabase& database, const std::vector<JikoRecord>& records) {
    QStringList lines;
    std::optional<QString> lastCompany;
    for (const JikoRecord& record : records) {
        if (lastCompany != record.Company) {
            if (lastCompany)
                lines << QString();
            for (const QString& part : GetOperatorInfoText(database, record.Company).split("\\n"))
                lines << part.split(QRegularExpression("\r\n|\n|\r"));
            lines << QString(kRuleLength, '-');
            lastCompany = record.Company;
        }
        const QString line = record.RouteLine.isEmpty() ? record.Line : record.RouteLine;
        for (const TJikoEntry& entry : record.Entries) {
            lines << entry.Year + '/' + entry.Month + '/' + entry.Day + ' ' + entry.Hour + ':' + entry.Minute + "  " +
                         line
                  << entry.Text;
        }
    }
    return lines;
}

TServerDateTime TTickerServer::FetchTime(const std::stop_token& stop) {
    return FetchServerDateTime(session_, stop);
}

void TTickerServer::FetchBoard(const TBoardKey& board, const QString& serviceDate, const std::stop_token& stop) {
    THashString params = TickerTimetableParams(session_, board, serviceDate);
    TNorikae request(session_, params, stop);
    request.Execute();
    const std::unique_ptr<TTrainDoc> document = request.GetResult();
    ShowResultCode(document->Status);
    const TTimetable* timetable = document->Timetable ? &*document->Timetable
                                  : document->TimetableList && !document->TimetableList->IsEmpty()
                                      ? &document->TimetableList->First()
                                      : nullptr;
    if (!timetable)
        ShowResultCode("3");
    WriteTickerFile(session_.Folders(), kTickerBoardFile, *document, *timetable);
}

TServiceInfo TTickerServer::FetchServiceInfo(const QString& lineName, const QString& serviceDate,
                                             const std::stop_token& stop) {
    TJikoInfo3 request(session_, lineName, stop);
    request.Date = serviceDate;
    request.Execute();
    return {request.GetCgiData().StatusCode, request.Records()};
}

} // namespace norvel
