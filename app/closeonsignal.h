#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// While it lives, SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, `kill`, Ctrl+C in the
// terminal it was started from) call `close` from the event loop instead of ending the process.
// The signal handler only writes to a pipe that the event loop reads; a signal that comes
// before the loop runs is served once it does. One at a time; the earlier handlers come back
// when it goes.
class CloseOnSignal {
public:
    explicit CloseOnSignal(std::function<void()> close);
    ~CloseOnSignal();
    CloseOnSignal(const CloseOnSignal&) = delete;
    CloseOnSignal& operator=(const CloseOnSignal&) = delete;

private:
    void Read();

    std::function<void()> close_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
