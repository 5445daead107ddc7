#pragma once

#include "foundation/model/Checked.h"

#include <QStringList>

// Field names follow the terse element names of the bus replies.

namespace norvel {

/// Fares and riding times of a bus.
struct TInfo {
    QString Tl1; ///< fare text
    QString Tl2; ///< second fare text
    QString Tm1; ///< shortest riding time in minutes
    QString Tm2; ///< longest riding time in minutes
};

/// The all-purpose record of a bus reply: a stop, company, airport, date, sign, sales office or result code.
struct TBus {
    QString Id;
    QString Nm;   ///< name; of a sign, what is printed beside a departure
    QString Nms;  ///< second name
    QString Data; ///< of the date record, the date; of a sign, its explanation
    QString Cd;   ///< of the function record: "0" on success
    QString Tel;
    QString ComId;
    QString RutFlg;
    QString SecNm;
    TOptional<TInfo> Info;
};

/// A section of a bus route.
struct TSec {
    QString Id;
    QString Rut2Id;
    QString TmNo;
    QString No;
    QString Nm;
};

/// Which slice of a long list a reply holds.
struct TRec {
    QString Total;
    QString Start;
    QString Cnt;
};

/// One departure.
struct TBusMin {
    QString M;       ///< minute
    QStringList Ids; ///< ids of the signs that apply
};

/// The departures of one hour.
struct TBusTime {
    QString H; ///< hour
    TModelList<TBusMin> Mins;
};

/// The timetable of one day kind.
struct TWeek {
    QString Id;
    QString Nm;
    TModelList<TBusTime> Times;
};

/// A list of stops.
struct TBusList : TModelList<TBus> {};
/// A list of sections.
struct TSecList : TModelList<TSec> {};
/// A list of companies.
struct TComList : TModelList<TBus> {};

/// What both kinds of bus reply hold.
struct TBusDocument {
    TOptional<TBus> Func; ///< the result code
    TOptional<TBus> Bus;  ///< the stop
    TOptional<TBus> Date;
    TModelList<TWeek> Weeks;
    TModelList<TBus> Signs;
    TModelList<TBus> Ofcs; ///< sales offices

    const TBus* FindSign(const QString& id) const { return Signs.FindFirst(&TBus::Id, id); }
};

/// A reply about route buses (`bus_r_eng`).
struct TBusInfo : TBusDocument {
    TOptional<TSec> Sec;
    TOptional<TRec> Rec;
    TOptional<TBus> Bus2;
    TOptional<TBus> Bus3;
    TOptional<TBus> Com;
    TOptional<TBusList> BusList;
    TOptional<TSecList> SecList;
    TOptional<TComList> ComList;
};

/// A route of an airport bus.
struct TRut {
    QString Id;
    QString Nm;
    TOptional<TBusList> BusList;
};

/// The routes to or from an airport.
struct TWay {
    QString Id;
    TModelList<TRut> Ruts;
};

/// A reply about airport buses (`bus_k_eng`).
struct TBusInfo2 : TBusDocument {
    TOptional<TBus> Kuko; ///< the airport
    TModelList<TWay> Ways;
};

} // namespace norvel
