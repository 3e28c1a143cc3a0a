/*
 * Each callback requests the stop, but only the first signal is kept; Signal() reads the pipe
 * itself before it answers.
 */
#include "cli/interruption.h"

Interruption::Interruption()
    : pipe_(SignalPipe::WhenGone::KeepHandlers, [this](int signal) {
          if (signal_ == 0) {
              signal_ = signal;
          }
          stop_.RequestStop();
      }) {
}

int Interruption::Signal() {
    pipe_.Read();
    return signal_;
}

int Interruption::ExitCode() {
    return 128 + Signal();
}

const char* Interruption::SignalName() {
    return SignalPipe::Name(Signal());
}
