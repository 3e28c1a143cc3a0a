/*
 * Makes a worker thread wait before each tile until a holder on another thread lets it go on. One
 * mutex guards the state, and one condition variable serves both directions: the worker announces
 * its arrival on it, and the holder announces its changes.
 */
#include "usb/tilegate.h"

void TileGate::Hold() {
    const std::lock_guard lock(mutex_);
    held_ = true;
    allowed_ = 0;
}

void TileGate::Let(int tiles) {
    {
        const std::lock_guard lock(mutex_);
        allowed_ += tiles;
    }
    changed_.notify_all();
}

void TileGate::Open() {
    {
        const std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

bool TileGate::WaitForWorker(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout,
                             [this] { return held_ && workerWaiting_ && allowed_ == 0; });
}

int TileGate::Arrivals() const {
    const std::lock_guard lock(mutex_);
    return arrivals_;
}

void TileGate::AwaitTurn(const std::atomic<bool>& keepRunning) {
    std::unique_lock lock(mutex_);
    ++arrivals_;
    workerWaiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !held_ || allowed_ > 0 || !keepRunning.load(); });
    workerWaiting_ = false;
    // A turn is used up only at a held gate: after Let(2) two tiles take allowed_ to 0 and the
    // third waits.
    if (held_ && keepRunning.load()) {
        --allowed_;
    }
}

void TileGate::WakeWorker() {
    {
        // Taken so that a worker between its test of the flag and its wait cannot miss this.
        const std::lock_guard lock(mutex_);
    }
    changed_.notify_all();
}
