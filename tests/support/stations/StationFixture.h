#pragma once

#include <QTemporaryDir>

#include "stations/StationData.h"

namespace norvel {

/// Writes a few rows of every shipped table into an existing folder; StationFixture.cpp lists them.
/// Among them: 東京 1001, 品川 1002, 新橋 1003, 新宿 1004, 横浜 1010, 桜木町 2186; lines 1001001 and 1002001;
/// line-station code "149-0" (山手線 at 東京); bus companies 1, 2 and 99.
void WriteShippedFixture(const TDatabase& database);

/// A temporary data folder with those tables and empty user tables, and its lists loaded.
class TStationFixture {
public:
    TStationFixture();

    TStationData& Data() { return data_; }
    const TDatabase& Database() const { return data_.Database(); }

private:
    QTemporaryDir folder_;
    TStationData data_;
};

} // namespace norvel
