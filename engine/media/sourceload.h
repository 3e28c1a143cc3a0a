#pragma once

#include "engine/base/outcome.h"
#include "engine/base/progress.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediainfo.h"

class StopRequest;

#include <QString>

// The result of loading a source: on success the probed and previewed source, on failure
// (message 115) nothing on disk or in the caller's state needs to change.
struct SourceLoad {
    Outcome outcome;
    MediaInfo media;            // meaningful when outcome.ok
    bool sourceIsImage = false; // at most one preview frame
};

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
// Progress: after a passed probe the stage is ReadingSource and the bar follows ffmpeg's report
// from 0 to 1000 (it creeps at 10 ms when the source's length is unknown); the creep is stopped
// before returning. Resetting the bar afterwards is the caller's.
//
// A `stop` request ends the running tool and fails the load (no message id) with the previous
// source's frames in place.
SourceLoad LoadSource(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
                      const StopRequest* stop = nullptr);

// The information line "<source> W:%d,H:%d x %3.1f <sample> W:%d,H:%d" with the two words
// given (the dialog passes its string-table texts).
QString SourceInfoLine(const MediaInfo& media, const QString& sourceWord,
                       const QString& sampleWord);

// "<folder>img_%04d.bmp" for frame `number` (from 1); `folder` ends with a separator.
QString PreviewFramePath(const QString& folder, int number);

// How many frames img_0001.bmp, img_0002.bmp, ... lie consecutively in `folder`.
int CountPreviewFrames(const QString& folder);
