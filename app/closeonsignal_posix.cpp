#include "app/closeonsignal.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe from the handler to the event loop; the handler may touch nothing else.
int gPipe[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> gEarlier{};

void OnSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

CloseOnSignal::CloseOnSignal(std::function<void()> close) : close_(std::move(close)) {
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return; // the signals keep their default action
    }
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

CloseOnSignal::~CloseOnSignal() {
    if (!notifier_) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &gEarlier[i], nullptr);
    }
    notifier_.reset();
    for (int& fd : gPipe) {
        ::close(fd);
        fd = -1;
    }
}

void CloseOnSignal::Read() {
    unsigned char byte = 0;
    bool came = false;
    while (::read(gPipe[0], &byte, 1) == 1) {
        came = true;
    }
    if (came) {
        close_(); // a second signal closes again, which a closing window takes as it is
    }
}
