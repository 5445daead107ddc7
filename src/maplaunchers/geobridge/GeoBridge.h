#pragma once

#include <QStringList>

namespace norvel {

/// The name under which a running Pindle Explorer receives messages.
inline constexpr char kMapWindowChannel[] = "PindleExplorer";

/// Answers for the installed Pindle Explorer, or hands it a position and options. The result is 0 done, 1 not
/// installed, 2 it could not be started, 3 an option needs a newer version; for "-V" it is the version code.
int geobridge_main(const QStringList& arguments, const QString& iniPath);

} // namespace norvel
