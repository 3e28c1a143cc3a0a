#pragma once

#include <atomic>

// A request to stop long work early. Set from the front end (a Cancel button, a closing window)
// or from a signal handler: Request() only stores an atomic flag, so it is async-signal-safe.
// The tool runner ends the running child when it sees the request; the writers and the source
// loading stop between their steps and leave no work files or partial output behind.
class StopRequest {
public:
    void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
    void Clear() noexcept { requested_.store(false, std::memory_order_relaxed); }
    bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> requested_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// True when `stop` is set and has been requested.
inline bool StopRequested(const StopRequest* stop) {
    return stop && stop->Requested();
}
