#pragma once

#include <QString>

namespace norvel {

/// What a failed write's errno means to the user: "ディスクの空きが足りません" for a full disk or quota,
/// "ファイルの大きさが上限を超えます" for a file that would grow past the largest that the system allows it,
/// "書き込みが禁止されています" for a read-only or forbidden place, otherwise the system's own text; 0 is a cause that
/// is not known.
QString WriteFailureCause(int error);

/// What a failed read's errno means to the user: "読み込みが禁止されています" for a forbidden file, otherwise the
/// system's own text.
QString ReadFailureCause(int error);

/// The errno with which the system refuses to open or read the file; 0 when it can be read.
int ReadError(const QString& path);

/// "PATH を書き込めませんでした（cause）".
QString WriteFailureText(const QString& path, int error);

} // namespace norvel
