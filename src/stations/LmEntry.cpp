#include "stations/LmEntry.h"

namespace norvel {

const TLmEntry& SampleLandmark() {
    static const TLmEntry kSample{
        .Code = "99999999",
        .Name = "横浜ランドマークタワー",
        .Order = "1",
        .Reading = "よこはまらんどまーくたわー",
        .Stations = {{{"2186", "徒歩", "8", "0"}, {"9313", "徒歩", "10", "0"}, {"2451", "徒歩", "20", "0"}}},
        .Longitude = "50268353",
        .Latitude = "12762606",
        .StartDate = kLandmarkOpenStart,
        .EndDate = kLandmarkOpenEnd,
    };
    return kSample;
}

} // namespace norvel
