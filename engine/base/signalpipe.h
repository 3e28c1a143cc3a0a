#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// While it lives, SIGINT, SIGTERM and SIGHUP reach the event loop instead of ending the process:
// the signal handler only writes the signal's number to a pipe, and the event loop reads it and
// calls `came` with the first signal of what it read. A signal that comes before the loop runs
// is served once it does, or by Read(). One at a time. When it goes, either the earlier handlers
// come back, or the handlers stay and act on nothing until the process exits (programs started
// later get the default actions back, as every caught signal does at exec). Where the system
// sends none of these signals it catches nothing.
class SignalPipe {
public:
    enum class WhenGone { RestoreEarlierHandlers, KeepHandlers };

    SignalPipe(WhenGone whenGone, std::function<void(int signal)> came);
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // Reads what the handler wrote so far; calls `came` when anything was.
    void Read();

    // "SIGINT", "SIGTERM", "SIGHUP"; "a signal" for any other.
    static const char* Name(int signal);

private:
    WhenGone whenGone_;
    std::function<void(int)> came_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
