#include "support/FileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace norvel {

void LimitFileSize(QProcess& process, qint64 bytes) {
    // Between fork and exec, where only calls that a signal handler may make are safe.
    process.setChildProcessModifier([bytes] {
        const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(127);
        std::signal(SIGXFSZ, SIG_DFL);
    });
}

} // namespace norvel
