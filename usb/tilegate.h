#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A gate the thumbnail list's worker passes before each tile, for a holder that must find the
// worker in a known state: waiting before a given tile, part-way through a folder, or done.
// It is open until held; a held gate lets through as many tiles as it is told to.
class TileGate {
public:
    // From now on a worker waits before each tile until it is let through.
    void Hold();
    // Lets `tiles` more tiles through a held gate.
    void Let(int tiles);
    // Lets every tile through from now on.
    void Open();
    // Waits until a worker stands at the held gate with nothing left to let through; false
    // when none got there within `timeout`.
    bool WaitForWorker(std::chrono::milliseconds timeout);
    // How often a worker came to the gate: once before each tile it set out to build.
    int Arrivals() const;

    // Worker side: returns once the next tile may be built or `keepRunning` is cleared.
    void AwaitTurn(const std::atomic<bool>& keepRunning);
    // Wakes a waiting worker so that it sees its cleared `keepRunning`.
    void WakeWorker();

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int allowed_ = 0;
    int arrivals_ = 0;
    bool workerWaiting_ = false;
};
