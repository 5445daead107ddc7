#pragma once

#include <QString>

namespace norvel {

/// What a failed write's errno means to the user: "ディスクの空きが足りません" for a full disk or quota,
/// "書き込みが禁止されています" for a read-only or forbidden place, otherwise the system's own text; 0 is a cause that
/// is not known.
QString WriteFailureCause(int error);

/// "PATH を書き込めませんでした（cause）".
QString WriteFailureText(const QString& path, int error);

} // namespace norvel
