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

void CheckResultStatus(const TTrainDoc& document, TResultSubject subject) {
    try {
        CheckResultStatus(document.Status, subject);
    } catch (const TError& error) {
        const TValidityTerm* term =
            document.Condition && document.Condition->ValidityTerm ? &*document.Condition->ValidityTerm : nullptr;
        const TValidityDate* from = term ? term->FindValidityDate("from") : nullptr;
        const TValidityDate* to = term ? term->FindValidityDate("to") : nullptr;
        if ((document.Status != "3" && document.Status != "4") || !from || !from->Date || !to || !to->Date)
            throw;
        const auto text = [](const TDate& date) { return date.Year + "年" + date.Month + "月" + date.Day + "日"; };
        throw TError(error.Message() + "\r\n時刻表は" + text(*from->Date) + "から" + text(*to->Date) +
                     "までのものです。");
    }
}

} // namespace norvel
