#pragma once

#include "engine/media/mediainfo.h"

#include <QString>

// What a front end follows of a source load while ffmpeg writes the preview frames. Every call
// comes on the thread that runs the load, from inside its wait for ffmpeg.
class LoadWatcher {
public:
    virtual ~LoadWatcher() = default;
    // The probe passed and the extraction starts: the frames will be as `media` describes them
    // (preview size, a provisional frameDurationMs) and arrive in `folder` as img_0001.png
    // onward; `promisedFrames` is what the probe lets expect, 0 when it says nothing.
    virtual void LoadBegins(const MediaInfo& media, const QString& folder, int promisedFrames) = 0;
    // Frames 1 to `available` lie complete in the folder given to LoadBegins.
    virtual void FramesArrived(int available) = 0;
    // Asked while ffmpeg runs; true ends the load as cancelled.
    virtual bool CancelRequested() = 0;
};
