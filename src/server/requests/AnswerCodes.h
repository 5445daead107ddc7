#pragma once

#include "foundation/model/TrainDoc.h"
#include "server/net/ServerErrors.h"

namespace norvel {

/// Values of a reply header's `SC`.
inline constexpr char kAnswerOk[] = "0";
inline constexpr char kAnswerOkWithNote[] = "1";
inline constexpr char kAnswerOverAccess[] = "2";
inline constexpr char kAnswerUnreadable[] = "40"; ///< our own, for a reply without a header
inline constexpr char kAnswerWrongDate[] = "88";

/// "通信エラー(00nn)".
TError AnswerCodeError(const QString& code);

/// Which wording CheckResultStatus uses.
enum class TResultSubject { Route, StationTimetable };

/// Throws the user's message for the `status` of a result document, unless that is "0".
void CheckResultStatus(const QString& status, TResultSubject subject = TResultSubject::Route);
/// The same for a result document; a search on a date that its timetable does not cover is told the period that it
/// covers, where the server gives it.
void CheckResultStatus(const TTrainDoc& document, TResultSubject subject = TResultSubject::Route);

} // namespace norvel
