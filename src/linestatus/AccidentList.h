#pragma once

#include <QHash>
#include <QStringList>

#include <vector>

namespace norvel {

/// The "key TAB value" lines of one block.
using TBlockFields = QHash<QString, QString>;

/// The report of one line. Its n-th message is in the fields "TEXT"n, "DATE"n, "TIME"n and "R_ID"n.
struct TAccidentInfo {
    TBlockFields Fields;
};

/// An area with reports.
struct TAccidentArea {
    TBlockFields Fields;
    std::vector<TAccidentInfo> Infos;
};

/// The server's reply with the reports of several areas.
struct TAccidentList {
    TBlockFields Head;
    TBlockFields Data;
    QHash<QString, TAccidentArea> Areas; ///< by area code

    /// Throws TError when the head or the data block is missing or unclosed. A malformed area is left out.
    static TAccidentList Parse(const QStringList& lines);
};

} // namespace norvel
