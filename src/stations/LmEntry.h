#pragma once

#include <QString>
#include <array>

namespace norvel {

/// The dates of a landmark that is always valid.
inline constexpr char kLandmarkOpenStart[] = "0";
inline constexpr char kLandmarkOpenEnd[] = "99999999";
/// The station code with which an unused slot is written; it reads back empty.
inline constexpr char kNoLandmarkStation[] = "NULL";

/// How a landmark is reached from one station.
struct TLmAccess {
    QString Code;
    QString Means; ///< a rail-kind name such as "徒歩"
    QString Minutes;
    QString Charge; ///< yen

    bool operator==(const TLmAccess&) const = default;
};

/// A landmark: a place of the user's own that can stand where a station stands. Numbers are decimal text.
struct TLmEntry {
    QString Code = {}; ///< the id, without the offset of a station column
    QString Name = {};
    QString Order = {};   ///< lists show the larger value first
    QString Reading = {}; ///< hiragana; several are separated by ";"
    std::array<TLmAccess, 3> Stations = {};
    QString Longitude = {}; ///< 1/100 arc-second, "0" when unknown
    QString Latitude = {};
    QString StartDate = {}; ///< "yyyymmdd"
    QString EndDate = {};

    bool operator==(const TLmEntry&) const = default;
};

/// The landmark that is offered while the user has none.
const TLmEntry& SampleLandmark();

} // namespace norvel
