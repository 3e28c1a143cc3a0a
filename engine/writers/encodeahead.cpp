/*
 * Offer raises the count of complete pictures, Work claims the next number and files its chunk in
 * done_, and Take collects it from there. The counters and done_ are guarded by mutex_, while
 * workers_ is touched by the owner alone. Workers and Take wait on the same condition variable,
 * hence notify_all.
 */
#include "engine/writers/encodeahead.h"

EncodeAhead::EncodeAhead(unsigned maxWorkers, std::size_t budgetBytes,
                         std::function<EncodedFrame(int number)> encode)
    : encode_(std::move(encode)), budgetBytes_(budgetBytes), maxWorkers_(maxWorkers) {
    workers_.reserve(maxWorkers);
}

EncodeAhead::~EncodeAhead() {
    // Must come before the joins, or workers waiting for pictures would never return.
    StopBeginning();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void EncodeAhead::Offer(int complete) {
    bool another = false;
    {
        const std::lock_guard lock(mutex_);
        if (complete <= offered_ || stopBeginning_) {
            return;
        }
        // Behind: a picture that came before the previous offer still waits, and not for room
        // in the budget.
        const bool behind = nextToBegin_ <= offeredBefore_ && heldBytes_ < budgetBytes_;
        // With offers of 4, 8 and 12, the first starts a worker; the third starts another only if
        // a picture up to 4 is still not begun.
        another = workers_.size() < maxWorkers_ && (workers_.empty() || behind);
        offeredBefore_ = offered_;
        offered_ = complete;
    }
    if (another) {
        workers_.emplace_back([this] { Work(); });
    }
    changed_.notify_all();
}

void EncodeAhead::StopBeginning() {
    {
        const std::lock_guard lock(mutex_);
        stopBeginning_ = true;
    }
    changed_.notify_all();
}

std::optional<EncodedFrame> EncodeAhead::Take(int number) {
    std::unique_lock lock(mutex_);
    // Call StopBeginning first, or a worker may still begin this picture after the caller was told
    // nothing. A begun number can be taken once; a second call would wait forever.
    if (number >= nextToBegin_) {
        return std::nullopt;
    }
    changed_.wait(lock, [&] { return done_.count(number) > 0; });
    auto found = done_.find(number);
    EncodedFrame frame = std::move(found->second);
    done_.erase(found);
    heldBytes_ -= static_cast<std::size_t>(frame.compressed.size());
    lock.unlock();
    changed_.notify_all(); // the budget has room again
    return frame;
}

void EncodeAhead::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] {
            // Encodes in progress are not counted, so the held bytes can pass the budget by up to
            // a chunk per worker.
            return stopBeginning_ || (nextToBegin_ <= offered_ && heldBytes_ < budgetBytes_);
        });
        if (stopBeginning_) {
            return;
        }
        const int number = nextToBegin_++;
        lock.unlock();
        EncodedFrame frame = encode_(number);
        lock.lock();
        heldBytes_ += static_cast<std::size_t>(frame.compressed.size());
        done_.emplace(number, std::move(frame));
        changed_.notify_all();
    }
}
