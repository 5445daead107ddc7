#pragma once

#include <QMap>
#include <QString>
#include <vector>

#include "stations/db/SqlValue.h"

namespace norvel {

/// One entry of a list to choose from: a line, a direction, an airline, a stop, a candidate.
struct TChoice {
    QString Code;
    QString Name;

    bool operator==(const TChoice&) const = default;
};

using TChoices = std::vector<TChoice>;

/// Names by their codes.
using TNameMap = QMap<QString, QString>;

/// The choices of rows that begin with a code and an enciphered name.
inline TChoices ToChoices(const TRows& rows) {
    TChoices choices;
    for (const TRow& row : rows)
        choices.push_back({row.Text(0), row.Deciphered(1)});
    return choices;
}

} // namespace norvel
