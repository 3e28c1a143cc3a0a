#pragma once

#include "engine/base/signalpipe.h"

#include <functional>

// While it lives, SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, `kill`, Ctrl+C in the
// terminal it was started from) call `close` from the event loop instead of ending the process.
// A signal that comes before the loop runs is served once it does; a second signal closes again,
// which a closing window takes as it is. One at a time; the earlier handlers come back when it
// goes.
class CloseOnSignal {
public:
    explicit CloseOnSignal(std::function<void()> close)
        : pipe_(SignalPipe::WhenGone::RestoreEarlierHandlers,
                [close = std::move(close)](int) { close(); }) {}

private:
    SignalPipe pipe_;
};
