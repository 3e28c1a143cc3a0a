#include "app/closeonsignal.h"

#include <QSocketNotifier>

// A window program gets none of these signals here: nothing to catch, and the process ends as
// the system ends it.
CloseOnSignal::CloseOnSignal(std::function<void()> close) : close_(std::move(close)) {
}

CloseOnSignal::~CloseOnSignal() = default;

void CloseOnSignal::Read() {
}
