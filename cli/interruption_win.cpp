#include "cli/interruption.h"

#include <QSocketNotifier>

// The console's Ctrl+C ends the process and its tools here as the system does by default.
Interruption::Interruption() = default;
Interruption::~Interruption() = default;

void Interruption::Read() {
}

int Interruption::Signal() {
    return signal_;
}

int Interruption::ExitCode() {
    return 128 + signal_;
}

const char* Interruption::SignalName() {
    return "a signal";
}
