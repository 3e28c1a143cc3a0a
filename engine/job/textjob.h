#pragma once

#include "engine/board/convertparams.h"
#include "engine/job/conversionjob.h"
#include "engine/media/mediainfo.h"
#include "engine/picture/framesource.h"

// A text (or any frames made in memory) written as a board file by the conversion job: the
// frames go straight to the format's writer, the thumbnail is made from one of them.

// The job record for frames made in memory: `params` with no source and the crop the whole
// board.
ConvertParams MadeFramesParams(ConvertParams params);

// The source description of `frames` at `fps`: the board's size, its frame count, a preview
// that is the board itself.
MediaInfo MadeFramesMedia(const FrameSource& frames, int fps);

// RunConversion on `frames` for the board, format, frame rate and output of `params`.
ConversionResult RunMadeFramesConversion(const ConvertParams& params, const FrameSource& frames,
                                         const ToolPaths& paths, ProgressSink& progress,
                                         StopToken stop = {},
                                         ThumbnailChoice thumbnail = ThumbnailChoice::Write);
