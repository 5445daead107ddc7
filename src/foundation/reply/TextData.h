#pragma once

#include "foundation/collections/HashMap.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace norvel {

/// A parsed block-text reply. A table is missing when the reply had no such block; read it with HashStringGet.
struct TTextData {
    std::optional<THashString> Head;
    std::optional<THashString> Data;
};

/// A reply whose INFO block is plain lines.
struct TInformation : TTextData {
    std::optional<QStringList> InfoLines;
};

/// The service-status report of one line.
struct TOperate {
    QString Line;
    QString RouteLine;
    QString Company;
    QString RailCompany;
    QStringList Dates;              ///< every "DATE" value, in order
    QStringList Times;              ///< every "TIME" value, in order
    std::vector<QStringList> Texts; ///< the TEXT blocks, in order

    /// The last "DATE" of the record.
    QString GetDate() const { return Dates.value(Dates.size() - 1); }
    /// The last "TIME" of the record.
    QString GetTime() const { return Times.value(Times.size() - 1); }
    /// The last TEXT block of the record.
    QStringList GetLastText() const { return Texts.empty() ? QStringList() : Texts.back(); }
};

/// A service-status reply: each INFO block is one report.
struct TMove : TTextData {
    std::vector<TOperate> Operations;
};

} // namespace norvel
