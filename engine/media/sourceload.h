#pragma once

#include "engine/base/outcome.h"
#include "engine/base/progress.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediainfo.h"

#include <QString>

// The result of loading a source: on success the probed and previewed source, on failure
// (message 115, or 120 for a file of sound alone) nothing on disk or in the caller's state
// needs to change.
struct SourceLoad {
    Outcome outcome;
    MediaInfo media;            // meaningful when outcome.ok
    bool sourceIsImage = false; // at most one preview frame
};

// What a load extracts: every preview frame, or only the thumbnail frame, for jobs that read
// the source themselves and need no preview.
enum class LoadScope { AllFrames, ThumbnailOnly };

// The preview frame a conversion copies beside its output: frame 30, or the last of a shorter
// movie, a still picture's only frame.
constexpr int kThumbnailFrame = 30;
constexpr int ThumbnailFrameNumber(int frameCount) {
    return frameCount < 1 ? 1 : frameCount < kThumbnailFrame ? frameCount : kThumbnailFrame;
}

// Loads `sourcePath` (an absolute path): checks that it is a non-empty readable file, probes it
// with ffprobe (report in paths.logPath), works out the preview size and has ffmpeg write the
// preview frames img_0001.bmp onward. frameCount is the number of frames written, and the
// still/movie decision follows from it.
//
// The frames are extracted into a sibling folder of paths.clipFolder and moved into
// paths.clipFolder once at least one frame was written, so a failed load (message 115) leaves
// the previous source's frames in place. The previous frames are moved aside while ffmpeg is
// still running, on a worker thread, as soon as the first new frame exists, and put back when
// the load fails: nothing may read clipFolder while the call runs (the preview stops its
// animation first).
//
// With LoadScope::ThumbnailOnly ffmpeg decodes only up to frame kThumbnailFrame and writes the
// last frame it decoded alone, under its own number; frameCount is then the number of frames
// decoded, at most kThumbnailFrame, which still tells a still picture from a movie and names
// the thumbnail frame, and frameDurationMs is 0.
//
// Progress: after a passed probe the stage is ReadingSource and, for all frames, the bar follows
// ffmpeg's report from 0 to 1000 (it creeps at 10 ms when the source's length is unknown); the
// creep is stopped before returning. Resetting the bar afterwards is the caller's.
//
// A tool stop (RequestToolStop) fails the load (no message id) with the previous source's
// frames in place.
SourceLoad LoadSource(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
                      LoadScope scope = LoadScope::AllFrames);

// "only 1.8 s of 10.0 s could be read" for a short read (empty otherwise): `pattern` with %1
// the seconds read and %2 the seconds promised.
inline constexpr const char* kShortReadPattern = "only %1 s of %2 s could be read";
QString ShortReadNote(const MediaInfo& media, const QString& pattern);

// The information line "<source> W:%d,H:%d x %3.1f <sample> W:%d,H:%d" with the two words
// given (the dialog passes its string-table texts).
QString SourceInfoLine(const MediaInfo& media, const QString& sourceWord,
                       const QString& sampleWord);

// "<folder>img_%04d.bmp" for frame `number` (from 1); `folder` ends with a separator.
QString PreviewFramePath(const QString& folder, int number);

// How many frames img_0001.bmp, img_0002.bmp, ... lie consecutively in `folder`.
int CountPreviewFrames(const QString& folder);
