#pragma once

#include <QString>
#include <optional>

namespace norvel {

/// A call on a table file, or on one of its journals, that the system refused: the table's file and the errno that
/// the failed call left, 0 where it left none.
struct TFileFault {
    QString Path;
    int ErrorNumber = 0;
};

/// The name of the engine's file layer that every connection uses: the system's own, which keeps the errno of a
/// failed write, sync or truncation only until the engine's next system call, with a note of the last call that
/// failed on each thread.
const char* FaultNotingVfs();

/// Forgets the note of this thread, so that the next failure on it is the one noted.
void ForgetFileFault();

/// The last call that failed on this thread since ForgetFileFault.
std::optional<TFileFault> LastFileFault();

} // namespace norvel
