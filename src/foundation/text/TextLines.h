#pragma once

#include <QStringList>

namespace norvel {

/// The lines of code page 932 text, split at CR LF, LF or CR.
QStringList DecodeLines(const QByteArray& bytes);

/// The lines of such a file; none when it cannot be read.
QStringList ReadLinesOrNone(const QString& path);

} // namespace norvel
