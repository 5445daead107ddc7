#include "foundation/model/TrainDoc.h"
#include "foundation/reply/Vocabulary.h"

#include <QHash>

namespace norvel {
namespace {

using TMaker = decltype(TObjectElement::Make);
using TElementTable = QHash<QStringView, TObjectElement>;

/// An attribute and the field that takes it.
template <class T>
struct TAttributeField {
    QStringView Name;
    QString T::*Field;
};

/// Makes a T with the given attributes.
template <class T>
TMaker New(std::vector<TAttributeField<T>> fields = {}) {
    return [fields = std::move(fields)](const TAttributes& attributes, const std::any&) {
        std::any made(std::in_place_type<T>);
        for (const auto& [name, field] : fields)
            std::any_cast<T&>(made).*field = attributes[name];
        return made;
    };
}

/// `date` is a bus record inside the bus replies and a calendar date everywhere else.
std::any NewDate(const TAttributes&, const std::any& parent) {
    const bool inBusReply = parent.type() == typeid(TBusInfo) || parent.type() == typeid(TBusInfo2);
    return inBusReply ? std::any(TBus()) : std::any(TDate());
}

template <class TParent, class TChild, class TStore>
TAttachRule Attach(TStore store) {
    return [store](std::any& anyParent, std::any& anyChild) {
        auto* parent = std::any_cast<TParent>(&anyParent);
        auto* child = parent ? std::any_cast<TChild>(&anyChild) : nullptr;
        if (child)
            store(*parent, std::move(*child));
        return child != nullptr;
    };
}

/// The child fills a field of TParent, which may have inherited it from TOwner.
template <class TParent, class TOwner, class TChild>
TAttachRule In(TOptional<TChild> TOwner::*field) {
    return Attach<TParent, TChild>([field](TParent& parent, TChild&& child) { parent.*field = std::move(child); });
}

/// The child is appended to a list field of TParent.
template <class TParent, class TOwner, class TChild>
TAttachRule In(TModelList<TChild> TOwner::*field) {
    return Attach<TParent, TChild>([field](TParent& parent, TChild&& child) { (parent.*field).Add(std::move(child)); });
}

template <class TParent, class TChild>
TAttachRule To(TOptional<TChild> TParent::*field) {
    return In<TParent>(field);
}

template <class TParent, class TChild>
TAttachRule To(TModelList<TChild> TParent::*field) {
    return In<TParent>(field);
}

template <class TParent>
TAttachRule To(QStringList TParent::*field) {
    return Attach<TParent, QStringList>([field](TParent& parent, QStringList&& texts) { parent.*field = texts; });
}

template <class TParent, class TChild>
TAttachRule To(void (TParent::*add)(TChild)) {
    return Attach<TParent, TChild>([add](TParent& parent, TChild&& child) { (parent.*add)(std::move(child)); });
}

/// The child is an item of the list that encloses it.
template <class TList>
TAttachRule ItemOf() {
    using TItem = typename TList::TItem;
    return Attach<TList, TItem>([](TList& list, TItem&& item) { list.Add(std::move(item)); });
}

// clang-format off
void AddCommonElements(TElementTable& table) {
    table[u"trainDoc"] = {New<TTrainDoc>({{u"status", &TTrainDoc::Status}}), {}};
    table[u"stationSelectionList"] = {New<TStationSelectionList>(), {To(&TTrainDoc::StationSelectionList)}};
    table[u"candidateStationList"] = {
        New<TCondidateStationList>({{u"nearName", &TCondidateStationList::NearName}, {u"fromOrTo", &TCondidateStationList::FromOrTo}}),
        {ItemOf<TStationSelectionList>()}};
    table[u"condition"] = {New<TCondition>(), {To(&TTrainDoc::Condition)}};
    table[u"stationViaList"] = {New<TStationViaList>(), {To(&TCondition::StationViaList)}};
    table[u"stationVia"] = {New<TStationVia>({{u"code", &TStation::Code}}), {ItemOf<TStationViaList>()}};
    table[u"station"] = {New<TStation>({{u"code", &TStation::Code}}),
        {To(&TLineTransitInfo::Station), ItemOf<TCondidateStationList>(), To(&TLineStationInfo::Station),
         To(&TTimetableInfo::Station), To(&TTimetableStationInfo::Station)}};
    table[u"stationFrom"] = {New<TStationFrom>({{u"code", &TStation::Code}}),
        {To(&TLine::StationFrom), To(&TCondition::StationFrom), To(&TCommuterSectionInfo::AddStationFrom),
         To(&TLineTimetableInfo::StationFrom), To(&TTimetableTrainData::StationFrom),
         To(&TAirTimeTableData::StationFrom), To(&TAirCondition::StationFrom)}};
    table[u"stationTo"] = {New<TStationTo>({{u"code", &TStation::Code}}),
        {To(&TLine::StationTo), To(&TTimetableData::StationTo), To(&TCondition::StationTo),
         To(&TCommuterSectionInfo::AddStationTo), To(&TLineTimetableInfo::StationTo),
         To(&TTimetableTrainData::StationTo), To(&TAirTimeTableData::StationTo), To(&TAirCondition::StationTo)}};
    table[u"date"] = {NewDate,
        {In<TStationFrom>(&TStationPoint::Date), In<TStationTo>(&TStationPoint::Date), To(&TTimetableLinkInfo::Date),
         To(&TCondition::Date), In<TBusInfo>(&TBusDocument::Date), In<TBusInfo2>(&TBusDocument::Date),
         To(&TLineTimetableInfo::Date), To(&TTimetableTrainData::Date), To(&TAirCondition::Date), To(&TValidityDate::Date)}};
    table[u"time"] = {New<TTime>({{u"type", &TTime::Type}}),
        {To(&TLineTransitInfo::Time), In<TStationFrom>(&TStationPoint::Time), In<TStationTo>(&TStationPoint::Time),
         To(&TArrivalDepartureTime::Time), To(&TRoute::Time), To(&TCondition::Time), To(&TLineTimetableInfo::Time),
         To(&TAirCondition::Time)}};
    table[u"priorityOption"] = {New<TPriorityOption>(), {To(&TCondition::PriorityOption), To(&TAirCondition::PriorityOption)}};
    table[u"option"] = {New<TOption>({{u"name", &TOption::Name}, {u"code", &TOption::Code}, {u"must", &TOption::Must}}),
        {ItemOf<TPriorityOption>()}};
    table[u"line"] = {New<TLine>({{u"code", &TLine::Code}, {u"groupId", &TLine::GroupId}}),
        {ItemOf<TLineList>(), To(&TLineStationInfo::Line), To(&TTimetableInfo::Line)}};
    table[u"stationLinkInfo"] = {New<TStationLinkInfo>({{u"code", &TStationLinkInfo::Code}}),
        {In<TStationFrom>(&TStationPoint::StationLinkInfo), In<TStationTo>(&TStationPoint::StationLinkInfo)}};
    table[u"timetableLinkInfo"] = {New<TTimetableLinkInfo>({{u"code", &TTimetableLinkInfo::Code}}),
        {To(&TStationFrom::TimetableLinkInfo), To(&TTimetableStationInfo::TimetableLinkInfo)}};
    table[u"direction"] = {New<TDirection>({{u"code", &TDirection::Code}}),
        {To(&TTimetableLinkInfo::Directions), To(&TLineStationInfo::Directions), To(&TTimetableInfo::Direction)}};
}

void AddRouteElements(TElementTable& table) {
    table[u"routeList"] = {New<TRouteList>(), {To(&TTrainDoc::RouteList)}};
    table[u"route"] = {New<TRoute>(), {ItemOf<TRouteList>()}};
    table[u"commuterFareList"] = {New<TCommuterFareList>({{u"type", &TCommuterFareList::Type}}), {To(&TRoute::AddCommuterFareList)}};
    table[u"commuterFare"] = {New<TCommuterFare>(), {ItemOf<TCommuterFareList>()}};
    table[u"suggestInfo"] = {New<TSuggestInfo>(), {To(&TRoute::SuggestInfo)}};
    table[u"guide"] = {New<TSuggestGuide>(), {To(&TSuggestInfo::Guide)}};
    table[u"lineList"] = {New<TLineList>(), {To(&TRoute::LineList)}};
    table[u"commuterSectionInfo"] = {New<TCommuterSectionInfo>({{u"groupId", &TCommuterSectionInfo::GroupId}}), {To(&TLine::CommuterSectionInfo)}};
    table[u"chargeInfoList"] = {New<TChargeInfoList>({{u"groupId", &TChargeInfoList::GroupId}}), {To(&TLine::ChargeInfoList)}};
    table[u"exceptChargeInfoList"] = {New<TChargeInfoList>({{u"groupId", &TChargeInfoList::GroupId}}), {To(&TLine::ExceptChargeInfoList)}};
    table[u"chargeInfo"] = {New<TChargeInfo>({{u"default", &TChargeInfo::Default}}), {ItemOf<TChargeInfoList>()}};
    table[u"lineTransitInfoList"] = {New<TLineTransitInfoList>(), {To(&TLine::LineTransitInfoList)}};
    table[u"lineTransitInfo"] = {New<TLineTransitInfo>({{u"type", &TLineTransitInfo::Type}}), {ItemOf<TLineTransitInfoList>()}};
    table[u"changeTimeList"] = {New<TChangeTimeList>(), {To(&TLine::ChangeTimeList)}};
    table[u"changeTime"] = {New<TTime>({{u"type", &TTime::Type}}), {ItemOf<TChangeTimeList>()}};
    table[u"transferPositionInfo"] = {New<TTransferPositionInfo>(), {To(&TLine::TransferPositionInfo)}};
    table[u"trainFormationInfo"] = {New<TTrainFormationInfo>(), {ItemOf<TTransferPositionInfo>()}};
    table[u"numberOfCarWithNumberInfo"] = {New<QStringList>(), {To(&TTrainFormationInfo::NumberOfCarWithNumber)}};
    table[u"numberOfCarWithName"] = {New<QStringList>(), {To(&TTrainFormationInfo::NumberOfCarWithName)}};
    table[u"blockLineCodeList"] = {New<TBlockLineCodeList>(), {To(&TLine::BlockLineCodeList)}};

    table[u"trafficInfo"] = {New<QStringList>(), {To(&TLine::TrafficInfo)}};
    table[u"trafficInfoNotice"] = {New<TTrafficInfoNotice>(), {To(&TTrainDoc::TrafficInfoNotice)}};
    table[u"trafficInfoList"] = {New<TTrafficInfoList>({{u"company", &TTrafficInfoList::Company}}), {ItemOf<TTrafficInfoNotice>()}};
    table[u"trafficInfoDetail"] = {New<TTrafficInfoDetail>({{u"id", &TTrafficInfoDetail::Id}}), {ItemOf<TTrafficInfoList>()}};
    table[u"infoDetailList"] = {New<TInfoDetailList>(), {To(&TTrafficInfoDetail::InfoDetailList)}};
    table[u"infoDetail"] = {New<TInfoDetail>(), {ItemOf<TInfoDetailList>()}};
}

void AddStationTimetableElements(TElementTable& table) {
    table[u"lineStationInfoList"] = {New<TLineStationInfoList>(), {To(&TTrainDoc::LineStationInfoList)}};
    table[u"lineStationInfo"] = {New<TLineStationInfo>(), {ItemOf<TLineStationInfoList>()}};
    table[u"timetableList"] = {New<TTimetableList>(), {To(&TTrainDoc::TimetableList)}};
    table[u"timetable"] = {New<TTimetable>({{u"groupId", &TTimetable::GroupId}}), {To(&TTrainDoc::Timetable), ItemOf<TTimetableList>()}};
    table[u"timetableInfo"] = {New<TTimetableInfo>(), {To(&TTimetable::TimetableInfo)}};
    table[u"revisionDate"] = {New<TDate>(), {To(&TTimetableInfo::RevisionDate)}};
    table[u"timetableDataList"] = {New<TTimetableDataList>(), {To(&TTimetable::TimetableDataList)}};
    table[u"timetableData"] = {New<TTimetableData>(), {ItemOf<TTimetableDataList>()}};
    table[u"abbreviationTable"] = {New<TAbbreviationTable>({{u"type", &TAbbreviationTable::Type}, {u"groupId", &TAbbreviationTable::GroupId}}),
        {To(&TTrainDoc::AddAbbreviationTable), To(&TTimetableList::AddAbbreviationTable)}};
    table[u"abbreviation"] = {New<TAbbreviation>(), {ItemOf<TAbbreviationTable>()}};
    table[u"timetableListInfo"] = {New<TTimeTableListInfo>(), {To(&TTrainDoc::TimetableListInfo)}};
    table[u"timetableDirectionWeekList"] = {New<TTimeTableDirectionWeekList>(), {To(&TTimeTableListInfo::DirectionWeekList)}};
    table[u"timetableDirectionWeek"] = {
        New<TTimeTableDirectionWeek>({{u"groupId", &TTimeTableDirectionWeek::GroupId}, {u"status", &TTimeTableDirectionWeek::Status}}),
        {ItemOf<TTimeTableDirectionWeekList>()}};
}

void AddTrainTimetableElements(TElementTable& table) {
    table[u"lineTimetable"] = {New<TLineTimetable>(), {To(&TTrainDoc::LineTimetable)}};
    table[u"lineTimetableInfo"] = {New<TLineTimetableInfo>(), {To(&TLineTimetable::LineTimetableInfo)}};
    table[u"timetableLineInfoList"] = {New<TTimetableLineInfoList>(), {To(&TLineTimetable::TimetableLineInfoList)}};
    table[u"timetableLineInfo"] = {New<TTimetableLineInfo>(), {ItemOf<TTimetableLineInfoList>()}};
    table[u"timetableStationInfoList"] = {New<TTimetableStationInfoList>(), {To(&TTimetableLineInfo::StationInfoList)}};
    table[u"timetableStationInfo"] = {New<TTimetableStationInfo>({{u"groupId", &TTimetableStationInfo::GroupId}}),
        {ItemOf<TTimetableStationInfoList>()}};
    table[u"timetableTrainDataList"] = {New<TTimetableTrainDataList>(), {To(&TLineTimetable::TimetableTrainDataList)}};
    table[u"timetableTrainData"] = {New<TTimetableTrainData>({{u"selected", &TTimetableTrainData::Selected}}),
        {ItemOf<TTimetableTrainDataList>()}};
    table[u"timetableTrainStationInfo"] = {
        New<TTimetableTrainStationInfo>({{u"groupId", &TTimetableTrainStationInfo::GroupId}, {u"type", &TTimetableTrainStationInfo::Type}}),
        {To(&TTimetableTrainData::StationInfos)}};
    table[u"arrivalDepartureTime"] = {New<TArrivalDepartureTime>({{u"type", &TArrivalDepartureTime::Type}}),
        {To(&TTimetableTrainStationInfo::ArrivalDepartureTimes)}};
}

void AddAirElements(TElementTable& table) {
    table[u"airCondition"] = {New<TAirCondition>(), {To(&TTrainDoc::AirCondition)}};
    table[u"validityTerm"] = {New<TValidityTerm>(), {To(&TAirCondition::ValidityTerm), To(&TCondition::ValidityTerm)}};
    table[u"validityDate"] = {New<TValidityDate>({{u"type", &TValidityDate::Type}}), {ItemOf<TValidityTerm>()}};
    table[u"companyList"] = {New<TCompanyList>(), {To(&TAirCondition::CompanyList)}};
    table[u"airTimetableDataList"] = {New<TAirTimeTableDataList>(), {To(&TTrainDoc::AirTimetableDataList)}};
    table[u"airTimetableData"] = {New<TAirTimeTableData>(), {ItemOf<TAirTimeTableDataList>()}};
}

void AddBusElements(TElementTable& table) {
    table[u"bus_r_eng"] = {New<TBusInfo>(), {To(&TTrainDoc::BusInfo)}};
    table[u"bus_k_eng"] = {New<TBusInfo2>(), {To(&TTrainDoc::BusInfo2)}};
    table[u"func"] = {New<TBus>(), {In<TBusInfo>(&TBusDocument::Func), In<TBusInfo2>(&TBusDocument::Func)}};
    table[u"bus"] = {New<TBus>(), {ItemOf<TBusList>(), In<TBusInfo>(&TBusDocument::Bus), In<TBusInfo2>(&TBusDocument::Bus)}};
    table[u"bus2"] = {New<TBus>(), {To(&TBusInfo::Bus2)}};
    table[u"bus3"] = {New<TBus>(), {To(&TBusInfo::Bus3)}};
    table[u"kuko"] = {New<TBus>(), {To(&TBusInfo2::Kuko)}};
    table[u"com"] = {New<TBus>(), {To(&TBusInfo::Com), ItemOf<TComList>()}};
    table[u"sign"] = {New<TBus>(), {In<TBusInfo>(&TBusDocument::Signs), In<TBusInfo2>(&TBusDocument::Signs)}};
    table[u"ofc"] = {New<TBus>(), {In<TBusInfo>(&TBusDocument::Ofcs), In<TBusInfo2>(&TBusDocument::Ofcs)}};
    table[u"info"] = {New<TInfo>(), {To(&TBus::Info)}};
    table[u"sec"] = {New<TSec>(), {To(&TBusInfo::Sec), ItemOf<TSecList>()}};
    table[u"rec"] = {New<TRec>(), {To(&TBusInfo::Rec)}};
    table[u"week"] = {New<TWeek>(), {In<TBusInfo>(&TBusDocument::Weeks), In<TBusInfo2>(&TBusDocument::Weeks)}};
    table[u"tm"] = {New<TBusTime>(), {To(&TWeek::Times)}};
    table[u"min"] = {New<TBusMin>(), {To(&TBusTime::Mins)}};
    table[u"bus_list"] = {New<TBusList>(), {To(&TBusInfo::BusList), To(&TRut::BusList)}};
    table[u"sec_list"] = {New<TSecList>(), {To(&TBusInfo::SecList)}};
    table[u"com_list"] = {New<TComList>(), {To(&TBusInfo::ComList)}};
    table[u"way"] = {New<TWay>(), {To(&TBusInfo2::Ways)}};
    table[u"rut"] = {New<TRut>(), {To(&TWay::Ruts)}};
}
// clang-format on

TElementTable BuildTable() {
    TElementTable table;
    AddCommonElements(table);
    AddRouteElements(table);
    AddStationTimetableElements(table);
    AddTrainTimetableElements(table);
    AddAirElements(table);
    AddBusElements(table);
    return table;
}

} // namespace

const TObjectElement* FindObjectElement(QStringView name) {
    static const TElementTable kTable = BuildTable();
    const auto found = kTable.constFind(name);
    return found == kTable.cend() ? nullptr : &*found;
}

} // namespace norvel
