/*
 * Carries signals from a handler into the Qt event loop through a non-blocking pipe held in
 * file-wide state. OnSignal writes one byte, the notifier wakes the loop, and Read empties the
 * pipe and makes the callback there, where ordinary code may run. A null notifier_ marks an object
 * whose pipe could not be made.
 */
#include "engine/base/signalpipe.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

// The pipe from the handler to the event loop; the handler may touch nothing else.
int gPipe[2] = {-1, -1};
// The end the handler writes to; -1 while no SignalPipe lives.
volatile std::sig_atomic_t gWriteEnd = -1;
std::array<struct sigaction, kSignals.size()> gEarlier{};

// May interrupt code that is about to look at errno, so the value is put back after the write.
void OnSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    if (const int fd = gWriteEnd; fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

SignalPipe::SignalPipe(WhenGone whenGone, std::function<void(int)> came)
    : whenGone_(whenGone), came_(std::move(came)) {
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and Read's loop ends when
    // the pipe is empty.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return; // the signals keep their actions
    }
    gWriteEnd = gPipe[1];
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &gEarlier[i]);
    }
}

SignalPipe::~SignalPipe() {
    if (!notifier_) {
        return;
    }
    if (whenGone_ == WhenGone::RestoreEarlierHandlers) {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &gEarlier[i], nullptr);
        }
    }
    // Cleared before the pipe closes: handlers that stay installed would otherwise write to a
    // number that another file may since have taken.
    gWriteEnd = -1;
    notifier_.reset();
    for (int& fd : gPipe) {
        ::close(fd);
        fd = -1;
    }
}

void SignalPipe::Read() {
    if (!notifier_) {
        return;
    }
    unsigned char byte = 0;
    int first = 0;
    // Drains everything but keeps the first byte: SIGINT followed by SIGTERM gives one call, with
    // SIGINT.
    while (::read(gPipe[0], &byte, 1) == 1) {
        if (first == 0) {
            first = byte;
        }
    }
    if (first != 0) {
        came_(first);
    }
}

const char* SignalPipe::Name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}
