#pragma once

namespace norvel {

/// A position in milliseconds of arc, east and north. 0 means "not given".
struct TArcPosition {
    int Longitude = 0;
    int Latitude = 0;

    bool IsGiven() const { return Longitude != 0 && Latitude != 0; }
};

/// From WGS84 to the Tokyo datum. Holds between 90 and 270 degrees east; a position that is not given stays.
TArcPosition wgs84_to_tokyo_ms(TArcPosition position);

} // namespace norvel
