#pragma once

#include "localserver/network/Network.h"

#include <QDateTime>

namespace norvel::localserver {

/// A heading under which service reports are listed.
struct TStatusGroup {
    int Code;
    const char* Name;
    const char* Note;
};

/// A set of lines whose reports a user can choose to follow.
struct TStatusArea {
    int Code;
    int Group;
    const char* SettingsKey;
    const char* Name;
};

/// A report with the moment at which it was last issued.
struct TIssuedReport {
    QDateTime Moment;
    QString Text;
};

std::span<const TStatusGroup> StatusGroups();
std::span<const TStatusArea> StatusAreas();
const TStatusArea& StatusAreaOf(const TNetwork& network, const TNetLine& line);
/// The newest first.
std::vector<TIssuedReport> ReportsOf(const TNetLine& line, const QDateTime& now);

} // namespace norvel::localserver
