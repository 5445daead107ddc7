#pragma once

#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

/// What a note of a program keeps for its next start.
enum class TNoteKind {
    /// Failed saves that no window could tell, because the desktop session was ending.
    Unsaved,
    /// Repairs of damaged files that the user has not yet answered.
    Repair,
};

/// Notes lie with the user's data, in files that each start sets aside at their full size, so that a note can still
/// be written where that disk has since filled up. Only where the data folder refuses even that does a note go to
/// the runtime folder.
void ReserveUntoldNotes(const TFolders& folders, const QString& program);

/// Keeps a text in a note of the program, which its next start shows and forgets. A failed save is also written to
/// standard error. False when no note could be written anywhere.
bool KeepUntoldFailure(const TFolders& folders, const QString& program, const QString& text,
                       TNoteKind kind = TNoteKind::Unsaved);

/// The texts kept for `program` since its last start; the note is emptied.
QStringList TakeUntoldFailures(const TFolders& folders, const QString& program, TNoteKind kind = TNoteKind::Unsaved);
/// The same texts, left in the note until ForgetUntoldFailures, so that a start that ends before the user has read
/// them tells them again.
QStringList ReadUntoldFailures(const TFolders& folders, const QString& program, TNoteKind kind = TNoteKind::Unsaved);
/// Removes `told` from the note; what was kept meanwhile stays.
void ForgetUntoldFailures(const TFolders& folders, const QString& program, const QStringList& told,
                          TNoteKind kind = TNoteKind::Unsaved);

/// The message of the next start about failed saves; empty when there are none.
QString UntoldFailuresMessage(const QStringList& texts);

} // namespace norvel
