#pragma once

#include <QProcess>

namespace norvel {

/// Has the process start its program under a limit on the size of any file that it writes, as `ulimit -f` sets one,
/// and with the system's own action at a write past it, which ends the program unless the program asks otherwise.
void LimitFileSize(QProcess& process, qint64 bytes);

} // namespace norvel
