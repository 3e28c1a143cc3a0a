#pragma once

#include "engine/base/outcome.h"
#include "engine/base/stoptoken.h"
#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/media/mediainfo.h"
#include "engine/picture/framesource.h"
#include "engine/readers/boardmovie.h"

#include <QString>

#include <memory>

// A trial run of the conversion job for the board view: the first seconds of the source (or
// the still) converted with the job's settings into a private work folder, decoded, and the
// folder removed. The job's output path and thumbnail are never touched. Runs on any thread.

inline constexpr int kBoardPreviewSeconds = 5;

struct BoardPreviewResult {
    Outcome outcome; // the plan's refusal or the writer's failure
    BoardMovie movie;
};

// `workRoot` is where the private folder is made (the system's temporary folder when empty).
// `onFirstFrame` is called as soon as the trial's first picture is decoded, so it can be shown
// while the rest are; the result then holds the whole movie. A stop of `stop` ends the trial's
// tools and fails it. With `frames` (a text) the trial is made of their first seconds instead of
// the source, for the whole board; `media` is not read then.
BoardPreviewResult RunBoardPreview(const ConvertParams& params, const MediaInfo& media,
                                   const ToolPaths& paths, const QString& workRoot = {},
                                   const BoardMovieStart& onFirstFrame = {},
                                   const StopToken& stop = {},
                                   std::shared_ptr<const FrameSource> frames = {});

// The preview frames (of `media`) that the first `seconds` hold; at least 2 so the frame
// writers have a movie.
int PreviewFrameCount(const MediaInfo& media, int seconds);
