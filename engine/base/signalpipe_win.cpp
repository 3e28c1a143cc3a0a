#include "engine/base/signalpipe.h"

#include <QSocketNotifier>

// A window program gets none of these signals here, and the console's Ctrl+C ends the process
// and its tools as the system does by default: nothing to catch.
SignalPipe::SignalPipe(WhenGone whenGone, std::function<void(int)> came)
    : whenGone_(whenGone), came_(std::move(came)) {
}

SignalPipe::~SignalPipe() = default;

void SignalPipe::Read() {
}

const char* SignalPipe::Name(int) {
    return "a signal";
}
