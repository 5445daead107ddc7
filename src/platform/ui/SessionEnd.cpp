#include "platform/ui/SessionEnd.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace norvel {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler has no other way to reach its pipe.
volatile std::sig_atomic_t writeEnd = -1;

void NoteSignal(int) {
    const int savedErrno = errno;
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, "!", 1);
    errno = savedErrno;
}

} // namespace

TSessionEnd::TSessionEnd() {
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TSessionEnd::Ending);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd = ends[1];
    auto* notifier = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
        notifier->setEnabled(false);
        emit Ending();
    });
    // The handler stays: a signal that follows while the program closes (the desktop sends SIGHUP after SIGTERM,
    // a user may press Ctrl+C twice) finds the close under way and is left unread, instead of ending the program
    // half-way through its close. SIGKILL still ends one that hangs.
    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

TSessionEnd::~TSessionEnd() {
    if (readEnd_ < 0)
        return;
    for (const int number : kSignals)
        std::signal(number, SIG_DFL);
    delete findChild<QSocketNotifier*>();
    ::close(readEnd_);
    ::close(writeEnd);
}

} // namespace norvel
