#pragma once

#include "engine/readers/boardmovie.h"

#include <cstdint>

// Which frame of a board movie is shown when: the loop, pausing and stepping, without widgets.
// Times are microseconds of the loop; the clock is the caller's.
class BoardPlayback {
public:
    // Starts over at the first frame, paused. The movie must outlive the playback.
    void SetMovie(const BoardMovie* movie);
    // Takes `movie` (more of the one shown) from loop position `positionUs` on, playing or
    // paused as before; `positionUs` is what PlaceUs gave for the earlier movie.
    void ContinueWith(const BoardMovie* movie, std::int64_t positionUs, std::int64_t nowUs);
    // Where the playback is in the loop: the playing position, or the shown frame's time.
    std::int64_t PlaceUs(std::int64_t nowUs) const;

    bool HasFrames() const { return movie_ != nullptr && !movie_->frames.empty(); }
    bool Playing() const { return playing_; }
    int Index() const { return index_; } // into movie->frames
    const BoardMovieFrame* Frame() const;

    // Playing from the shown frame's time on, `nowUs` being the clock's reading now.
    void Play(std::int64_t nowUs);
    void Pause();
    // One frame on (+1) or back (-1), round the loop; pauses.
    void Step(int direction);

    // Moves to the frame shown at `nowUs` while playing; true when it changed.
    bool Advance(std::int64_t nowUs);
    // Clock time at which the shown frame gives way to the next (playing only).
    std::int64_t NextChangeUs(std::int64_t nowUs) const;

    // The frame shown `positionUs` into the loop (any value, taken round the loop).
    int IndexAt(std::int64_t positionUs) const;
    // Where in the loop the playback is at `nowUs`.
    std::int64_t PositionUs(std::int64_t nowUs) const;

private:
    const BoardMovie* movie_ = nullptr;
    int index_ = 0;
    bool playing_ = false;
    std::int64_t startedAtUs_ = 0; // clock time of loop position `startedFromUs_`
    std::int64_t startedFromUs_ = 0;
};
