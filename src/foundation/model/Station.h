#pragma once

#include "foundation/model/Checked.h"

// Values of the model are texts as the reply spells them, numbers included.

namespace norvel {

/// A time of day or a duration.
struct TTime {
    QString Type;   ///< "estimate", or the kind of a change time
    QString Hour;   ///< as sent, without a leading zero; may exceed 23
    QString Minute; ///< two digits

    /// Stores the minute, putting "0" in front of a single character.
    void SetMinute(const QString& text);
    /// Hour * 60 + minute; throws TError when either is no whole number.
    int ToMinutes() const;
};

/// A calendar date with its day kind.
struct TDate {
    QString Year;
    QString Month;
    QString Day;
    QString WeekPattern;
};

/// A station named in a reply.
struct TStation {
    QString Code;
    QString StationName;
    bool Expanded = false; ///< whether the station's panel is open in the result screens
};

using TStationVia = TStation;

/// One direction of a line.
struct TDirection {
    QString Code;
    QString DirectionName;
};

/// What to send to open the station timetable of a departure.
struct TTimetableLinkInfo {
    QString Code;
    TOptional<TDate> Date;
    TModelList<TDirection> Directions;
};

/// The real station that a point stands for.
struct TStationLinkInfo {
    QString Code;
    QString StationName;
};

/// What the two ends of a leg have in common.
struct TStationPoint : TStation {
    TOptional<TDate> Date;
    TOptional<TTime> Time;
    QString VirtualNodeNotes; ///< set when the point is not a real station
    TOptional<TStationLinkInfo> StationLinkInfo;
};

/// A departure.
struct TStationFrom : TStationPoint {
    TOptional<TTimetableLinkInfo> TimetableLinkInfo;
};

/// An arrival.
struct TStationTo : TStationPoint {};

using TStationList = TModelList<TStation>;

/// The via stations of a search.
struct TStationViaList : TStationList {};

/// The stations that an ambiguous name could mean.
struct TCondidateStationList : TStationList {
    QString NearName; ///< the name as entered
    QString FromOrTo; ///< the end of the search that the candidates are for
};

/// The candidates of every ambiguous name of a search.
struct TStationSelectionList : TModelList<TCondidateStationList> {};

/// A search option as the server echoes it.
struct TOption {
    QString Name;
    QString Code;
    QString Must;
};

/// The options of a search.
struct TPriorityOption : TModelList<TOption> {};

/// The first ("from") or last ("to") day of a timetable.
struct TValidityDate {
    QString Type;
    TOptional<TDate> Date;
};

/// The period that a timetable covers: that of a flight schedule, or of the trains where a search lies outside it.
struct TValidityTerm : TModelList<TValidityDate> {
    const TValidityDate* FindValidityDate(const QString& type) const { return FindFirst(&TValidityDate::Type, type); }
};

/// The search as the server understood it.
struct TCondition {
    TOptional<TStationFrom> StationFrom;
    TOptional<TStationTo> StationTo;
    TOptional<TDate> Date;
    TOptional<TTime> Time;
    TOptional<TPriorityOption> PriorityOption;
    TOptional<TStationViaList> StationViaList;
    TOptional<TValidityTerm> ValidityTerm;
};

} // namespace norvel
