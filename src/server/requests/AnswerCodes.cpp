#include "server/requests/AnswerCodes.h"

namespace norvel {

TError AnswerCodeError(const QString& code) {
    return TError(kCommunicationError + QString("(00%1)").arg(code));
}

void CheckResultStatus(const QString& status, TResultSubject subject) {
    if (status == "0")
        return;
    if (status == "1" || status == "2")
        throw TError("指定された駅は現在サポートしておりません。");
    if (status == "6" || status == "210") {
        throw TError("現在アクセス集中のためサーバーが混雑しています。\r\nしばらくしてから再度アクセスしてください。");
    }
    const bool noService = status == "3" || status == "4";
    const bool badVia = status == "7";
    if ((noService || badVia) && subject == TResultSubject::StationTimetable)
        throw TError("運行する列車はありません。");
    if (noService)
        throw TError("列車または飛行機の運行データがないため、経路が求まりませんでした。");
    throw TError(badVia ? "指定された経由駅では経路が求まりませんでした。" : kNoRouteFound);
}

} // namespace norvel
