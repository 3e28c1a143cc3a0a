#include "cli/interruption.h"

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
// The end the handler writes to; -1 once the command is over.
volatile std::sig_atomic_t gWriteEnd = -1;

void OnSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    if (const int fd = gWriteEnd; fd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

Interruption::Interruption() {
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return;
    }
    gWriteEnd = gPipe[1];
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals) {
        ::sigaction(s, &action, nullptr);
    }
}

Interruption::~Interruption() {
    // The handlers stay, acting on nothing: a signal after the command has decided its outcome
    // changes neither the outcome nor the exit code that says it (the default action would end
    // the process in its last steps with the signal's code). Programs started later get the
    // default actions back, as every caught signal does at exec.
    gWriteEnd = -1;
    notifier_.reset();
    for (int& fd : gPipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void Interruption::Read() {
    unsigned char byte = 0;
    bool came = false;
    while (gPipe[0] >= 0 && ::read(gPipe[0], &byte, 1) == 1) {
        if (signal_ == 0) {
            signal_ = byte;
        }
        came = true;
    }
    if (came) {
        stop_.RequestStop();
    }
}

int Interruption::Signal() {
    Read();
    return signal_;
}

int Interruption::ExitCode() {
    return 128 + Signal();
}

const char* Interruption::SignalName() {
    switch (Signal()) {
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
