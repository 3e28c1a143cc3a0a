#pragma once

#include "engine/base/outcome.h"
#include "engine/base/progress.h"
#include "engine/base/stoptoken.h"
#include "engine/base/toolpaths.h"
#include "engine/media/loadwatcher.h"
#include "engine/media/mediainfo.h"

#include <QString>

#include <memory>
#include <optional>

// The result of loading a source: on success the probed and previewed source, on failure
// (message 115, or 120 for a file of sound alone) nothing on disk or in the caller's state
// needs to change.
struct SourceLoad {
    Outcome outcome;
    MediaInfo media;            // meaningful when outcome.ok
    bool sourceIsImage = false; // at most one preview frame
    bool cancelled = false;     // the watcher cancelled the load (outcome not ok, no message)
};

// What a load extracts: every preview frame, or only the thumbnail frame, for jobs that read
// the source themselves and need no preview.
// StillOrMovie decodes no further than the second frame: enough to tell the two apart and to
// show that the source's pictures decode.
enum class LoadScope { AllFrames, ThumbnailOnly, StillOrMovie };
constexpr int kStillOrMovieFrames = 2;

// The preview frame a conversion copies beside its output: frame 30, or the last of a shorter
// movie, a still picture's only frame.
constexpr int kThumbnailFrame = 30;
constexpr int ThumbnailFrameNumber(int frameCount) {
    return frameCount < 1 ? 1 : frameCount < kThumbnailFrame ? frameCount : kThumbnailFrame;
}

// Loads `sourcePath` (an absolute path): checks that it is a non-empty readable file, probes it
// with ffprobe (report in paths.logPath), works out the preview size and has ffmpeg write the
// preview frames img_0001.png onward. frameCount is the number of frames written, and the
// still/movie decision follows from it.
//
// The frames are extracted into a sibling folder of paths.clipFolder (the staging folder) and
// moved into paths.clipFolder, replacing the previous source's, once ffmpeg has ended with at
// least one frame written; a failed or cancelled load leaves the previous source's frames as
// they were. A `watcher` is told where the frames arrive and how many are complete while
// ffmpeg runs, so a front end can show them from the staging folder until they move; it may
// cancel the load, which stops ffmpeg and removes the staging folder; so does a stop of `stop`
// while ffmpeg runs. The stop ends the load's tools only.
//
// With LoadScope::ThumbnailOnly ffmpeg decodes only up to frame kThumbnailFrame and writes the
// last frame it decoded alone, under its own number; frameCount is then the number of frames
// decoded, at most kThumbnailFrame, which still tells a still picture from a movie and names
// the thumbnail frame, and frameDurationMs is 0. LoadScope::StillOrMovie does the same up to
// frame kStillOrMovieFrames.
//
// Progress: after a passed probe the bar is set to 0 of 1000 and creeps at 10 ms while ffmpeg
// runs; the creep is stopped before returning. Resetting the bar afterwards is the caller's.
SourceLoad LoadSource(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
                      LoadScope scope = LoadScope::AllFrames, LoadWatcher* watcher = nullptr,
                      const StopToken& stop = {});

class LoadRun;

// A load of the thumbnail frame alone (LoadScope::ThumbnailOnly) whose decode goes on beside
// the job: the constructor checks and probes the source with ffmpeg started beside the probe,
// and returns while ffmpeg still decodes. Probed() is the probe's outcome; when ok, its media
// is the source's as the probe describes it, frameCount the frames the probe promises up to
// kThumbnailFrame (kThumbnailFrame when it promises none) and sourceIsImage not yet known.
// Finish waits for ffmpeg and gives what LoadSource with LoadScope::ThumbnailOnly gives (at
// once, the same again, when called again or when the probe failed). `progress` follows the
// probe only. A pending load dropped unfinished ends its ffmpeg and removes its staging folder;
// a stop of `stop` ends ffmpeg while the thread serves events.
class PendingLoad {
public:
    PendingLoad(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
                const StopToken& stop = {});
    // The thumbnail's decode of a source that `media` describes, probed before: no probe, the
    // decode starts at once. Probed() is `media` with frameCount kThumbnailFrame.
    PendingLoad(const QString& sourcePath, const ToolPaths& paths, const MediaInfo& media,
                const StopToken& stop = {});
    ~PendingLoad();
    PendingLoad(const PendingLoad&) = delete;
    PendingLoad& operator=(const PendingLoad&) = delete;

    const SourceLoad& Probed() const { return probed_; }
    const SourceLoad& Finish();

private:
    NullProgress quiet_;
    std::unique_ptr<LoadRun> run_;
    SourceLoad probed_;
    std::optional<SourceLoad> finished_;
};

// "only 1.8 s of 10.0 s could be read" for a short read (empty otherwise): `pattern` with %1
// the seconds read and %2 the seconds promised.
inline constexpr const char* kShortReadPattern = "only %1 s of %2 s could be read";
QString ShortReadNote(const MediaInfo& media, const QString& pattern);

// The information line "<source> W:%d,H:%d x %3.1f <sample> W:%d,H:%d" with the two words
// given (the dialog passes its string-table texts).
QString SourceInfoLine(const MediaInfo& media, const QString& sourceWord,
                       const QString& sampleWord);

// "<folder>img_%04d.png" for frame `number` (from 1); `folder` ends with a separator. The
// preview frames are lossless PNG files of 8-bit RGB.
QString PreviewFramePath(const QString& folder, int number);

// Removes the preview frames: the files in `clipFolder` and the staging folder beside it. The
// folders below clipFolder (the jobs' work folders) stay.
void ClearPreviewFrames(const QString& clipFolder);

// How many frames img_0001.png, img_0002.png, ... lie consecutively in `folder`.
int CountPreviewFrames(const QString& folder);
