#pragma once

#include "server/requests/JikoInfo.h"
#include "server/requests/ServerTime.h"
#include "tickboard/BoardCommand.h"

#include <stop_token>

namespace norvel {

class TDatabase;

inline constexpr char kNoTrainsRunning[] = "運行する列車はありません。";

/// The parameters of the ticker's timetable request, in the order in which they are sent.
THashString TickerTimetableParams(const TServerSession& session, const TBoardKey& board, const QString& serviceDate);

/// Throws the user's message for a result status other than "0".
void ShowResultCode(const QString& status);

/// The answer to a service-information request.
struct TServiceInfo {
    QString AnswerCode;
    std::vector<JikoRecord> Records;
};

/// Every report text, each followed by a blank; empty when there is none.
QString ServiceInfoText(const std::vector<JikoRecord>& records);
/// The lines of the service-information window: per operator its text and a rule, then each report's time and
/// line, and its text.
QStringList ServiceInfoLines(const TDatabase& database, const std::vector<JikoRecord>& records);

/// The exchanges of the ticker with the servers. Each blocks its caller and throws TError, TTransportError or
/// TCancelledError when `stop` is requested.
class TTickerServer {
public:
    explicit TTickerServer(TServerSession& session) : session_(session) {}
    virtual ~TTickerServer() = default;

    TServerSession& Session() const { return session_; }

    /// Never throws.
    virtual TServerDateTime FetchTime(const std::stop_token& stop);
    /// Asks for the board's timetable and writes it as "tickr3.txt".
    virtual void FetchBoard(const TBoardKey& board, const QString& serviceDate, const std::stop_token& stop);
    virtual TServiceInfo FetchServiceInfo(const QString& lineName, const QString& serviceDate,
                                          const std::stop_token& stop);

private:
    TServerSession& session_;
};

} // namespace norvel
