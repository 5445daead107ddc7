#pragma once

#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

/// Failed saves that no window could tell, because the desktop session was ending: each is written to standard
/// error and kept in a note of the program, which its next start shows and forgets.
void KeepUntoldFailure(const TFolders& folders, const QString& program, const QString& text);

/// The texts kept for `program` since its last start; the note is removed.
QStringList TakeUntoldFailures(const TFolders& folders, const QString& program);
/// The same texts, left in the note until ForgetUntoldFailures, so that a start that ends before the user has read
/// them tells them again.
QStringList ReadUntoldFailures(const TFolders& folders, const QString& program);
/// Removes `told` from the note; what was kept meanwhile stays.
void ForgetUntoldFailures(const TFolders& folders, const QString& program, const QStringList& told);

/// The message of the next start about `texts`; empty when there are none.
QString UntoldFailuresMessage(const QStringList& texts);

} // namespace norvel
