#pragma once

#include "engine/base/toolrunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// The number of workers for `requested` (0 means one per core), never more than `items`.
inline unsigned WorkerCountFor(int requested, std::size_t items) {
    unsigned count = requested > 0 ? static_cast<unsigned>(requested)
                                   : std::max(1u, std::thread::hardware_concurrency());
    if (items < count) {
        count = static_cast<unsigned>(std::max<std::size_t>(items, 1));
    }
    return count;
}

// Runs `work(i)` for every i below `count` and hands each result to `deliver(i, result)` in
// index order on the calling thread, which serves its pending events (PumpPendingMessages)
// after every delivery and while it waits. With more than one worker the items run on worker
// threads; at most `window` items (never fewer than `workers`) are begun and not yet delivered
// at any moment, so no more than that many results are held at once. A window wider than the
// workers lets them run ahead of a slow item or a busy caller instead of waiting. `work` runs
// on the workers and must not touch anything of the calling thread; `deliver` returns false to
// stop: no further item begins, the running ones are finished and dropped. Returns false when
// a delivery stopped the run.
template <class Result>
bool RunInOrder(std::size_t count, unsigned workers, std::size_t window,
                const std::function<Result(std::size_t)>& work,
                const std::function<bool(std::size_t, Result&)>& deliver) {
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            Result result = work(i);
            const bool goOn = deliver(i, result);
            PumpPendingMessages();
            if (!goOn) {
                return false;
            }
        }
        return true;
    }

    window = std::max<std::size_t>(window, workers);
    std::mutex mutex;
    std::condition_variable mayBegin;
    std::condition_variable finished;
    std::vector<std::optional<Result>> ready(window); // item i lives in slot i % window
    std::size_t nextToBegin = 0;
    std::size_t delivered = 0;
    bool stop = false;
    // Who waits, so that a wake-up goes only to a thread that sleeps.
    unsigned idleWorkers = 0;
    bool callerWaits = false; // for item `delivered`

    const auto mayGoOn = [&] {
        return stop || nextToBegin >= count || nextToBegin < delivered + window;
    };
    auto workerLoop = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            if (!mayGoOn()) {
                ++idleWorkers;
                mayBegin.wait(lock, mayGoOn);
                --idleWorkers;
            }
            if (stop || nextToBegin >= count) {
                return;
            }
            const std::size_t item = nextToBegin++;
            lock.unlock();
            Result result = work(item);
            lock.lock();
            ready[item % window] = std::move(result);
            if (callerWaits && item == delivered) {
                finished.notify_one();
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned t = 0; t < workers; ++t) {
        try {
            threads.emplace_back(workerLoop);
        } catch (const std::system_error&) {
            break; // the system gave fewer threads; the window stays the same
        }
    }
    if (threads.empty()) {
        return RunInOrder<Result>(count, 1, 1, work, deliver);
    }

    bool completed = true;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<Result>& slot = ready[i % window];
        std::unique_lock lock(mutex);
        while (!slot) {
            // Serve the calling thread's events while the workers run.
            callerWaits = true;
            const bool got = finished.wait_for(lock, std::chrono::milliseconds(10),
                                               [&] { return slot.has_value(); });
            callerWaits = false;
            if (!got) {
                lock.unlock();
                PumpPendingMessages();
                lock.lock();
            }
        }
        Result result = std::move(*slot);
        slot.reset();
        lock.unlock();

        const bool goOn = deliver(i, result);
        lock.lock();
        ++delivered; // only now may item i + window begin: its result takes this slot
        if (!goOn) {
            stop = true;
        }
        const bool wake = idleWorkers > 0;
        lock.unlock();
        if (!goOn) {
            mayBegin.notify_all();
        } else if (wake) {
            mayBegin.notify_one(); // the window moved by one: one more item may begin
        }
        PumpPendingMessages();
        if (!goOn) {
            completed = false;
            break;
        }
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    mayBegin.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
    return completed;
}
