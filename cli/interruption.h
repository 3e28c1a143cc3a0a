#pragma once

#include "engine/base/signalpipe.h"
#include "engine/base/stoptoken.h"

// Catches SIGINT, SIGTERM and SIGHUP while it lives. The event loop, which runs while tools run
// and between frames, reads a signal, stops the command's jobs (the token of Stop()) and keeps
// the signal, so the command unwinds: its work folder and any partial output are removed as on
// a failure, and it exits with ExitCode(). After it goes, the signals are still caught but have
// no effect until the process exits: the command's outcome stands (the default action would end
// the process in its last steps with the signal's code).
class Interruption {
public:
    Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The signal that came, 0 while none did. Serves one that came while no events were served.
    int Signal();
    // 128 + the signal: 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
    int ExitCode();
    // "SIGINT"
    const char* SignalName();
    // The stop of the command's jobs: it stops when a signal is read.
    StopToken Stop() const { return stop_.Token(); }

private:
    int signal_ = 0;
    StopSource stop_;
    SignalPipe pipe_; // last: it goes first, before what its callback touches
};
