/*
 * Works out which frame of a looping movie is due from clock readings the caller passes in; it
 * runs no timer of its own. Play and ContinueWith tie a clock time to a loop position, PositionUs
 * derives the current position from that pair, and IndexAt turns a position into a frame. Time
 * passing alone changes nothing: the caller asks NextChangeUs when to come back and then calls
 * Advance, which moves the index.
 */
#include "ui/boardplayback.h"

#include <algorithm>

void BoardPlayback::SetMovie(const BoardMovie* movie) {
    movie_ = movie;
    index_ = 0;
    playing_ = false;
}

void BoardPlayback::ContinueWith(const BoardMovie* movie, std::int64_t positionUs,
                                 std::int64_t nowUs) {
    const bool wasPlaying = playing_;
    movie_ = movie;
    // IndexAt and HasFrames read movie_, so the new movie has to be in place first.
    index_ = IndexAt(positionUs);
    playing_ = wasPlaying && HasFrames() && movie_->LoopUs() > 0;
    startedAtUs_ = nowUs;
    startedFromUs_ = positionUs;
}

std::int64_t BoardPlayback::PlaceUs(std::int64_t nowUs) const {
    if (playing_) {
        return PositionUs(nowUs);
    }
    const BoardMovieFrame* frame = Frame();
    return frame != nullptr ? frame->showAtUs : 0;
}

const BoardMovieFrame* BoardPlayback::Frame() const {
    return HasFrames() ? &movie_->frames[static_cast<std::size_t>(index_)] : nullptr;
}

void BoardPlayback::Play(std::int64_t nowUs) {
    if (!HasFrames() || movie_->LoopUs() <= 0) { // a still has nothing to play
        return;
    }
    playing_ = true;
    startedAtUs_ = nowUs;
    startedFromUs_ = Frame()->showAtUs;
}

void BoardPlayback::Pause() {
    playing_ = false;
}

void BoardPlayback::Step(int direction) {
    playing_ = false;
    if (!HasFrames()) {
        return;
    }
    const int count = static_cast<int>(movie_->frames.size());
    // Adding count keeps the index from going negative: with 5 frames, a step back from 0 gives
    // (-1 % 5 + 5) % 5 = 4.
    index_ = ((index_ + direction) % count + count) % count;
}

std::int64_t BoardPlayback::PositionUs(std::int64_t nowUs) const {
    const std::int64_t loop = HasFrames() ? movie_->LoopUs() : 0;
    if (loop <= 0) {
        return 0;
    }
    const std::int64_t at = startedFromUs_ + (playing_ ? nowUs - startedAtUs_ : 0);
    // A C++ remainder has the sign of its dividend, so a position of -200 in a loop of 1000 is
    // brought to 800 here.
    return ((at % loop) + loop) % loop;
}

int BoardPlayback::IndexAt(std::int64_t positionUs) const {
    if (!HasFrames()) {
        return 0;
    }
    const std::int64_t loop = movie_->LoopUs();
    const std::int64_t at = loop > 0 ? ((positionUs % loop) + loop) % loop : 0;
    const auto& frames = movie_->frames;
    // The last frame whose time has come; before the first (a damaged start) the first waits.
    const auto after =
        std::upper_bound(frames.begin(), frames.end(), at,
                         [](std::int64_t t, const BoardMovieFrame& f) { return t < f.showAtUs; });
    // With frames at 0, 100 and 200 and at = 150, after points to the third frame and the index is
    // 1.
    return after == frames.begin() ? 0 : static_cast<int>(after - frames.begin()) - 1;
}

bool BoardPlayback::Advance(std::int64_t nowUs) {
    if (!playing_ || !HasFrames()) {
        return false;
    }
    const int next = IndexAt(PositionUs(nowUs));
    if (next == index_) {
        return false;
    }
    index_ = next;
    return true;
}

std::int64_t BoardPlayback::NextChangeUs(std::int64_t nowUs) const {
    if (!playing_ || !HasFrames()) {
        return nowUs;
    }
    const std::int64_t loop = movie_->LoopUs();
    const std::int64_t position = PositionUs(nowUs);
    const auto& frames = movie_->frames;
    const std::size_t next = static_cast<std::size_t>(IndexAt(position)) + 1;
    const std::int64_t nextAt = next < frames.size() ? frames[next].showAtUs : loop;
    // At least 1 us ahead, so a caller that waits for this time does not get the present moment
    // back.
    return nowUs + std::max<std::int64_t>(nextAt - position, 1);
}
