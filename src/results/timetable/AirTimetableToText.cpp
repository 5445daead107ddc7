#include "results/timetable/AirTimetableToText.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/UrlCoding.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/print/PrnFile.h"
#include "results/timetable/TimetableToText.h"

namespace norvel {
namespace {

constexpr char kTicketOffered[] = "OK";

QString Unpadded(const QString& number) {
    return QString::number(RequireInt(number));
}

QString DateText(const TDate& date) {
    return Unpadded(date.Year) + '/' + Unpadded(date.Month) + '/' + Unpadded(date.Day);
}

QString TimeText(const TTime& time) {
    return Unpadded(time.Hour) + ':' + QString::number(RequireInt(time.Minute)).rightJustified(2, '0');
}

QString TimeDigits(const TTime& time) {
    return Unpadded(time.Hour) + QString::number(RequireInt(time.Minute)).rightJustified(2, '0');
}

bool OffersTicket(const TAirTimeTableData& flight) {
    return flight.AirTicketLink.toUpper() == kTicketOffered;
}

/// The airport of a flight's end: its linked station, else the end itself.
TStationLinkInfo Airport(const TStationPoint& end) {
    return end.StationLinkInfo ? *end.StationLinkInfo : TStationLinkInfo{end.Code, end.StationName};
}

const TValidityDate& Validity(const TAirCondition& condition, const char* type) {
    return Require(condition.ValidityTerm->FindValidityDate(type));
}

} // namespace

QString SeatInquiryQuery(const TAirTimeTableData& flight) {
    const TStationFrom& from = *flight.StationFrom;
    const TStationTo& to = *flight.StationTo;
    const QString day = Unpadded(from.Date->Day).rightJustified(2, '0');
    return "DEP=" + Airport(from).Code + "&ARR=" + Airport(to).Code +
           "&LINE=" + QString(UrlEncode(flight.LineName)).replace('&', "%26") + "&MONTH=" + Unpadded(from.Date->Year) +
           Unpadded(from.Date->Month).rightJustified(2, '0') + "&DAY1=" + day[0] + "&DAY2=" + day[1] +
           "&DEP_T=" + TimeDigits(*from.Time) + "&ARR_T=" + TimeDigits(*to.Time) + "&REF=TIMETABLE";
}

TAirTimetableToText::TAirTimetableToText(TFolders folders, QString itemsFileName, const TTrainDoc& document,
                                         QString headingFileName, TSeatInquiry inquiry)
    : folders_(std::move(folders)), itemsFileName_(std::move(itemsFileName)), document_(document),
      headingFileName_(std::move(headingFileName)), inquiry_(std::move(inquiry)) {}

void TAirTimetableToText::WriteHeader() const {
    QString line;
    try {
        const TAirCondition& condition = *document_.AirCondition;
        bool offered = false;
        if (document_.AirTimetableDataList) {
            for (const TAirTimeTableData& flight : *document_.AirTimetableDataList)
                offered = offered || OffersTicket(flight);
        }
        line = JoinQuotedFields({OnOneLine(condition.StationFrom->StationName),
                                 OnOneLine(condition.StationTo->StationName), DateText(*condition.Date),
                                 DateText(*Validity(condition, "from").Date), DateText(*Validity(condition, "to").Date),
                                 offered ? "1" : "0"});
    } catch (const TError&) {
        throw TError(kTraindocError);
    }
    RequireWritten(WriteTextLines(folders_.InUserData(headingFileName_), {line}), kTraindocError);
}

void TAirTimetableToText::WriteFlights() const {
    QStringList lines;
    try {
        for (const TAirTimeTableData& flight : *document_.AirTimetableDataList) {
            const TStationFrom& from = *flight.StationFrom;
            const TStationTo& to = *flight.StationTo;
            QString button;
            QString query;
            if (QString image = LookupAirlineImage(inquiry_.Airlines, flight.RailKind);
                !image.isEmpty() && OffersTicket(flight) && ResolveAirlineButtonImage(folders_, image)) {
                button = folders_.InProgram("bmp/" + image + "_enable.bmp");
                query = inquiry_.ReserveUrl + SeatInquiryQuery(flight);
            }
            lines << JoinQuotedFields({OnOneLine(flight.LineName), OnOneLine(Airport(from).StationName),
                                       OnOneLine(Airport(from).Code), TimeText(*from.Time),
                                       OnOneLine(Airport(to).StationName), OnOneLine(Airport(to).Code),
                                       TimeText(*to.Time), button, OnOneLine(query)});
        }
    } catch (const TError&) {
        throw TError(kTraindocError);
    }
    RequireWritten(WriteTextLines(folders_.InUserData(itemsFileName_), lines), kTraindocError);
}

} // namespace norvel
