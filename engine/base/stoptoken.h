#pragma once

#include <functional>
#include <memory>
#include <stop_token>

class StopToken;

// Held by whoever may stop a job: the window's Cancel, the console's signal handler, a job
// runner. Every token taken from it stops when it does. Thread-safe; a stop cannot be undone,
// so a new job takes a new source.
class StopSource {
public:
    StopSource() = default;

    void RequestStop();
    bool StopRequested() const;
    StopToken Token() const;

private:
    std::stop_source source_;
};

// A job's view of its stop: cheap to copy, thread-safe. A default-constructed token never stops.
class StopToken {
public:
    StopToken() = default;

    bool StopRequested() const { return token_.stop_requested(); }

private:
    friend class StopSource;
    friend class StopCallback;
    explicit StopToken(std::stop_token token) : token_(std::move(token)) {}

    std::stop_token token_;
};

// Calls `onStop` once when `token` stops: at once, on the constructing thread, when it has
// stopped already, else on the thread that requests the stop. The destructor unregisters it and
// waits for a call running on another thread, so nothing the call uses may go before it.
class StopCallback {
public:
    StopCallback(const StopToken& token, std::function<void()> onStop);
    ~StopCallback();
    StopCallback(const StopCallback&) = delete;
    StopCallback& operator=(const StopCallback&) = delete;

private:
    struct Registration;
    std::unique_ptr<Registration> registration_;
};
