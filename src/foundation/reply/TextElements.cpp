#include "foundation/model/TrainDoc.h"
#include "foundation/reply/Vocabulary.h"

#include <QHash>

namespace norvel {
namespace {

using TTextTable = QHash<QStringView, std::vector<TTextRule>>;

/// Calls `store(object, attributes, text)` when the enclosing object is a T.
template <class T, class TStore>
TTextRule On(TStore store) {
    return [store](std::any& anyObject, const TAttributes& attributes, QStringView text) {
        auto* object = std::any_cast<T>(&anyObject);
        if (object)
            store(*object, attributes, text.toString());
        return object != nullptr;
    };
}

/// The text fills a field of T, which may have inherited it.
template <class T>
TTextRule In(std::type_identity_t<QString T::*> field) {
    return On<T>([field](T& object, const TAttributes&, QString text) { object.*field = std::move(text); });
}

template <class T>
TTextRule To(QString T::*field) {
    return In<T>(field);
}

template <class T>
TTextRule To(QStringList T::*field) {
    return On<T>([field](T& object, const TAttributes&, const QString& text) { object.*field << text; });
}

TTextRule ToStringList() {
    return On<QStringList>([](QStringList& list, const TAttributes&, const QString& text) { list << text; });
}

/// A leg's fare comes with the fare group that shares it.
TTextRule ToGroupFare(QString TLine::*fare, QString TLine::*groupId) {
    return On<TLine>([=](TLine& leg, const TAttributes& attributes, const QString& text) {
        leg.*fare = text;
        leg.*groupId = attributes[u"groupId"];
    });
}

void SetMinute(TTime& time, const TAttributes&, const QString& text) {
    time.SetMinute(text);
}

void SetExitInfoKey(TLine& leg, const TAttributes& attributes, const QString& text) {
    const QString type = attributes[u"type"];
    if (type == u"from")
        leg.ExitInfoKeyFrom = text;
    else if (type == u"to")
        leg.ExitInfoKeyTo = text;
}

void SetExtTimetableLink(TLine& leg, const TAttributes& attributes, const QString& text) {
    leg.ExtTimetableLink = {attributes[u"key"], text};
}

void AddBlockLineCode(TBlockLineCodeList& list, const TAttributes& attributes, const QString& text) {
    list.AddBlockLineCode(text, attributes[u"fieldFlg"]);
}

void SetRouteGroup(TSuggestInfo& suggestion, const TAttributes& attributes, const QString& text) {
    suggestion.RouteGroup = text;
    suggestion.SetCount(attributes[u"count"]);
}

void AddTrainRemainNumber(TLineTimetableInfo& header, const TAttributes& attributes, const QString& text) {
    header.TrainRemainNumbers.Add({attributes[u"type"], RequireInt(text)});
}

void SetTimetableKey(TTimetableTrainData& train, const TAttributes& attributes, const QString& text) {
    train.TimetableKey = {attributes[u"type"], text};
}

void AddCommonTexts(TTextTable& table) {
    table[u"stationName"] = {To(&TStation::StationName), In<TStationFrom>(&TStation::StationName),
                             In<TStationTo>(&TStation::StationName), To(&TStationLinkInfo::StationName)};
    table[u"virtualNodeNotes"] = {In<TStationFrom>(&TStationPoint::VirtualNodeNotes),
                                  In<TStationTo>(&TStationPoint::VirtualNodeNotes)};
    table[u"year"] = {To(&TDate::Year)};
    table[u"month"] = {To(&TDate::Month)};
    table[u"day"] = {To(&TDate::Day)};
    table[u"weekPattern"] = {To(&TDate::WeekPattern), To(&TTimetableInfo::WeekPattern),
                             To(&TTimeTableDirectionWeek::WeekPattern)};
    table[u"hour"] = {To(&TTime::Hour)};
    table[u"min"] = {On<TTime>(SetMinute)};
    table[u"lineName"] = {To(&TLine::LineName), To(&TTrafficInfoDetail::LineName), To(&TTimetableLineInfo::LineName),
                          To(&TAirTimeTableData::LineName)};
    table[u"kind"] = {To(&TLine::Kind), To(&TTimetableData::Kind), To(&TTimetableTrainData::Kind)};
    table[u"railKind"] = {To(&TLine::RailKind), To(&TAirTimeTableData::RailKind)};
    table[u"boundFor"] = {To(&TLine::BoundFor), To(&TTimetableTrainData::BoundFor)};
    table[u"directionName"] = {To(&TDirection::DirectionName), To(&TTimeTableDirectionWeek::DirectionName)};
    table[u"previousnextTrainKey"] = {To(&TRoute::PreviousNextTrainKey), To(&TLineTimetableInfo::PreviousNextTrainKey)};
}

void AddFareTexts(TTextTable& table) {
    table[u"fare"] = {ToGroupFare(&TLine::Fare, &TLine::FareGroupId), To(&TRoute::Fare), To(&TCommuterFare::Fare)};
    table[u"exceptCommuterFare"] = {ToGroupFare(&TLine::ExceptCommuterFare, &TLine::ExceptCommuterFareGroupId),
                                    To(&TRoute::ExceptCommuterFare)};
    table[u"basicFare"] = {To(&TLine::BasicFare), To(&TRoute::BasicFare)};
    table[u"exceptCommuterBasicFare"] = {To(&TLine::ExceptCommuterBasicFare), To(&TRoute::ExceptCommuterBasicFare)};
    table[u"charge"] = {To(&TChargeInfo::Charge), To(&TRoute::Charge)};
    table[u"exceptCommuterCharge"] = {To(&TChargeInfo::Charge), To(&TRoute::ExceptCommuterCharge)};
    table[u"chargeType"] = {To(&TChargeInfo::ChargeType)};
    table[u"term"] = {To(&TCommuterFare::Term)};
    table[u"commuterRegistKey"] = {To(&TCommuterFareList::CommuterRegistKey)};
}

void AddRouteTexts(TTextTable& table) {
    table[u"railKindNote"] = {To(&TLine::RailKindNote)};
    table[u"distance"] = {To(&TLine::Distance), To(&TRoute::Distance)};
    table[u"sectionRailId"] = {To(&TLine::SectionRailId)};
    table[u"sectionNo"] = {To(&TLine::SectionNo)};
    table[u"sectionPalette"] = {To(&TLine::SectionPalette)};
    table[u"sectionNickname"] = {To(&TLine::SectionNickname)};
    table[u"exitInfoKey"] = {On<TLine>(SetExitInfoKey)};
    table[u"extTimetableLink"] = {On<TLine>(SetExtTimetableLink)};
    table[u"ID"] = {ToStringList()};
    table[u"positionNumber"] = {ToStringList()};
    table[u"positionName"] = {ToStringList()};
    table[u"numberOfCarInfo"] = {To(&TTrainFormationInfo::NumberOfCarInfo)};
    table[u"blockLineCode"] = {On<TBlockLineCodeList>(AddBlockLineCode)};
    table[u"dateTime"] = {To(&TTrafficInfoNotice::DateTime), To(&TInfoDetail::DateTime)};
    table[u"text"] = {To(&TInfoDetail::Text)};
    table[u"routeGroup"] = {On<TSuggestInfo>(SetRouteGroup)};
    table[u"position"] = {To(&TSuggestInfo::Position)};
    table[u"searchKind"] = {To(&TSuggestInfo::SearchKind)};
    table[u"departure"] = {To(&TSuggestGuide::Departure)};
    table[u"arrival"] = {To(&TSuggestGuide::Arrival)};
    table[u"transfer"] = {To(&TSuggestGuide::Transfer)};
    table[u"commentLong"] = {To(&TSuggestGuide::CommentLong)};
    table[u"commentShort"] = {To(&TSuggestGuide::CommentShort)};
}

void AddTimetableTexts(TTextTable& table) {
    table[u"shortName"] = {To(&TAbbreviation::ShortName)};
    table[u"longName"] = {To(&TAbbreviation::LongName)};
    table[u"trainNote"] = {To(&TTimetableData::TrainNote), To(&TTimetableTrainData::TrainNote)};
    table[u"trainRemainNumber"] = {On<TLineTimetableInfo>(AddTrainRemainNumber)};
    table[u"timetableKey"] = {On<TTimetableTrainData>(SetTimetableKey)};
    table[u"companyName"] = {To(&TCompanyList::CompanyNames)};
    table[u"airTicketLink"] = {To(&TAirTimeTableData::AirTicketLink)};
}

void AddBusTexts(TTextTable& table) {
    table[u"id"] = {To(&TBusMin::Ids), To(&TBus::Id), To(&TWeek::Id), To(&TSec::Id), To(&TWay::Id), To(&TRut::Id)};
    table[u"nm"] = {To(&TBus::Nm), To(&TWeek::Nm), To(&TSec::Nm), To(&TRut::Nm)};
    table[u"nms"] = {To(&TBus::Nms)};
    table[u"data"] = {To(&TBus::Data)};
    table[u"cd"] = {To(&TBus::Cd)};
    table[u"tel"] = {To(&TBus::Tel)};
    table[u"com_id"] = {To(&TBus::ComId)};
    table[u"sec_nm"] = {To(&TBus::SecNm)};
    table[u"rut_flg"] = {To(&TBus::RutFlg)};
    table[u"rut_fg"] = {To(&TBus::RutFlg)};
    table[u"rut2_id"] = {To(&TSec::Rut2Id)};
    table[u"tm_no"] = {To(&TSec::TmNo)};
    table[u"no"] = {To(&TSec::No)};
    table[u"tl1"] = {To(&TInfo::Tl1)};
    table[u"tl2"] = {To(&TInfo::Tl2)};
    table[u"tm1"] = {To(&TInfo::Tm1)};
    table[u"tm2"] = {To(&TInfo::Tm2)};
    table[u"total"] = {To(&TRec::Total)};
    table[u"start"] = {To(&TRec::Start)};
    table[u"cnt"] = {To(&TRec::Cnt)};
    table[u"h"] = {To(&TBusTime::H)};
    table[u"m"] = {To(&TBusMin::M)};
}

TTextTable BuildTable() {
    TTextTable table;
    AddCommonTexts(table);
    AddFareTexts(table);
    AddRouteTexts(table);
    AddTimetableTexts(table);
    AddBusTexts(table);
    return table;
}

} // namespace

const std::vector<TTextRule>* FindTextElement(QStringView name) {
    static const TTextTable kTable = BuildTable();
    const auto found = kTable.constFind(name);
    return found == kTable.cend() ? nullptr : &*found;
}

} // namespace norvel
