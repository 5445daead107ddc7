#pragma once

#include "stations/lists/StationList.h"

#include <QByteArrayList>

#include <array>
#include <optional>

namespace norvel {

class TSharedLibrary;

/// The four station list files as they are stored. They are deciphered at the first search, because only then is
/// the native library at hand.
class TStoredStationLists {
public:
    /// Nothing when one of the files cannot be read.
    static std::optional<TStoredStationLists> Load(const QString& folder);

    /// The names, ";" and the codes: exact matches first, then those that begin with the text. Empty for none.
    QString SearchStationLists(const QString& typed, const TSharedLibrary& native);

private:
    void Decipher(const TSharedLibrary& native);

    std::array<QByteArrayList, 4> lines_;
    QList<TStationEntry> entries_;
};

} // namespace norvel
