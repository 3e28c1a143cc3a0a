/*
 * Steps through numbered frame files on a timer and hands each one's path to the preview. Play
 * starts a finished set; Await followed by Arrived plays a set that is still growing, with Tick
 * looping over what is there.
 */
#include "ui/previewplayer.h"

#include "engine/media/sourceload.h"
#include "ui/croppreviewwnd.h"

#include <algorithm>

namespace {

constexpr int kShortestTimerMs = 10; // what a timer of 0 ms runs at

} // namespace

PreviewPlayer::PreviewPlayer(CCropPreviewWnd* preview, QObject* parent)
    : QObject(parent), preview_(preview) {
    connect(&timer_, &QTimer::timeout, this, &PreviewPlayer::Tick);
}

void PreviewPlayer::Play(const QString& folder, int frames, int frameMs, bool goOn) {
    // next_ is already one past the frame on show, and has to be read before the reset below.
    const int onShow = next_ - 1;
    folder_ = folder;
    frames_ = frames;
    frameMs_ = frameMs;
    next_ = 1;
    timer_.start(std::max(frameMs, kShortestTimerMs));
    if (goOn) {
        next_ = onShow > 0 && onShow <= frames ? onShow : 1;
        Tick();
    }
}

void PreviewPlayer::Await(const QString& folder, int frameMs) {
    timer_.stop();
    folder_ = folder;
    frames_ = 0;
    frameMs_ = frameMs;
}

void PreviewPlayer::Arrived(int available) {
    frames_ = available;
    if (!timer_.isActive()) {
        next_ = 1;
        timer_.start(std::max(frameMs_, kShortestTimerMs));
        Tick(); // the first frame at once
    }
}

void PreviewPlayer::Stop() {
    timer_.stop();
}

void PreviewPlayer::Tick() {
    if (frames_ < 1) {
        return;
    }
    // Wrapped here rather than after the increment, so a frame that arrived since the last tick is
    // shown before the loop restarts.
    if (next_ > frames_) {
        next_ = 1;
    }
    preview_->ShowFrame(PreviewFramePath(folder_, next_));
    ++next_;
}
