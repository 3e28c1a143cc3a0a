#pragma once

#include "engine/writers/frameencoder.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Encodes the board's pictures on worker threads while ffmpeg is still writing them, so that
// the writer finds them done once the extraction ends. Pictures are begun in number order as
// they are offered complete, while the finished chunks held stay within a byte budget; what is
// never begun is left to the writer.
//
// The workers start one at a time, as the pictures ask for them: the first with the first
// offer, another whenever the workers are more than an offer behind (an offer finds a picture
// that came before the previous offer not yet begun). So as many run as keep pace with ffmpeg,
// rather than one per core taking up the processors its decode waits for whenever a batch of
// pictures arrives.
class EncodeAhead {
public:
    // `encode` is called on the workers with a picture number (from 1); it must be safe to call
    // from several threads at once. At most `maxWorkers` workers start.
    EncodeAhead(unsigned maxWorkers, std::size_t budgetBytes,
                std::function<EncodedFrame(int number)> encode);
    ~EncodeAhead(); // lets the running encodes finish and drops what was not taken
    EncodeAhead(const EncodeAhead&) = delete;
    EncodeAhead& operator=(const EncodeAhead&) = delete;

    // Pictures 1 to `complete` lie complete on disk. Called by the owner only, as the
    // constructor and the destructor are.
    void Offer(int complete);
    // How many workers have started.
    unsigned Workers() const { return static_cast<unsigned>(workers_.size()); }
    // No picture is begun any more (the writer encodes the rest itself).
    void StopBeginning();
    // The chunk of picture `number` when it was begun (waiting for it to finish), else nothing.
    std::optional<EncodedFrame> Take(int number);

private:
    void Work();

    std::function<EncodedFrame(int)> encode_;
    std::size_t budgetBytes_;
    unsigned maxWorkers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int offered_ = 0;
    int offeredBefore_ = 0; // what had been offered before the newest offer
    int nextToBegin_ = 1;
    bool stopBeginning_ = false;
    std::size_t heldBytes_ = 0;
    std::map<int, EncodedFrame> done_;
    std::vector<std::thread> workers_;
};
