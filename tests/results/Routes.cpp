#include "Routes.h"

namespace norvel {
namespace {

TDate SearchDate() {
    return {"2009", "5", "15", "平日"};
}

void Fill(TStationPoint& point, const QString& description) {
    const QStringList words = description.split(' ');
    point.Code = words[0];
    point.StationName = words[1];
    point.Date = SearchDate();
    point.Time = TTime{"", words[2].section(':', 0, 0), words[2].section(':', 1)};
}

} // namespace

TLine MakeLeg(int group, const QString& from, const QString& to, const QString& name, const QString& railKind,
              const QString& fareGroup, const QString& fare) {
    TLine leg;
    leg.GroupId = QString::number(group);
    Fill(leg.StationFrom.Ensure(), from);
    Fill(leg.StationTo.Ensure(), to);
    leg.LineName = name;
    leg.RailKind = railKind;
    leg.FareGroupId = leg.ExceptCommuterFareGroupId = fareGroup;
    leg.Fare = leg.BasicFare = leg.ExceptCommuterBasicFare = fare;
    return leg;
}

TCommuterStation PassBoundary(bool isFrom, const QString& code, const QString& name) {
    TCommuterStation boundary;
    boundary.IsFrom = isFrom;
    boundary.Code = code;
    boundary.StationName = name;
    return boundary;
}

TTrainDoc MakeResult(std::initializer_list<TLine> legs) {
    TRoute route;
    route.LineList = TLineList{legs};
    route.Time = TTime{"", "0", "45"};
    route.Fare = "1230";
    route.Distance = "12.3";

    TTrainDoc document;
    TCondition& condition = document.Condition.Ensure();
    condition.StationFrom = route.LineList->First().StationFrom;
    condition.StationTo = route.LineList->Last().StationTo;
    condition.Date = SearchDate();
    document.RouteList.Ensure().Add(route);
    return document;
}

TTrainDoc FlightResult() {
    TLine taxi = MakeLeg(1, "10900 A&B\"館 6:50", "1001 東京 7:00", "タクシー", "移動", "1", "710");
    taxi.StationFrom->VirtualNodeNotes = "800000001,12845000,50316000";
    taxi.ExitInfoKeyTo = "T&1";
    TLine train = MakeLeg(2, "1001 東京 7:05", "1003 新橋 7:09", "山手線", "JR", "2", "130");
    train.SectionPalette = "1001001";
    train.ExitInfoKeyFrom = "F1";
    train.StationFrom->TimetableLinkInfo = TTimetableLinkInfo{"149-0", SearchDate(), {{"1", "品川方面"}}};
    return MakeResult(
        {taxi, train, MakeLeg(3, "1003 新橋 7:09", "1100 汐留 7:14", "徒歩", "徒歩", "2"),
         MakeLeg(4, "1100 汐留 7:15", "9001 羽田空港 7:45", "空港線", "私鉄", "2"),
         MakeLeg(5, "9001 羽田空港 8:30", "9002 新千歳空港 10:05", "青空&501便", "飛行機", "3", "33500")});
}

TTrainDoc InnerPassResult() {
    TLine leg = MakeLeg(1, "1001 東京 7:05", "2186 桜木町 7:50", "京浜東北線", "JR", "1", "290");
    leg.SectionPalette = "1002001";
    leg.CommuterSectionInfo.Ensure().Add(PassBoundary(true, "1002", "品川"));
    leg.CommuterSectionInfo->Add(PassBoundary(false, "1010", "横 浜"));
    leg.ExceptChargeInfoList.Ensure().Add({"", "グリーン", "750"});
    TTrainDoc document = MakeResult({leg});
    TRoute& route = document.RouteList->GetItem(0);
    route.BasicFare = "280";
    route.Charge = route.ExceptCommuterCharge = "750";
    route.ExceptCommuterBasicFare = "290";
    route.ExceptCommuterFare = "1040";
    return document;
}

} // namespace norvel
