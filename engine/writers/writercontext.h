#pragma once

#include "engine/base/outcome.h"
#include "engine/base/progress.h"
#include "engine/base/stoptoken.h"
#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/media/mediainfo.h"

// What a board file writer reads besides its ConvertParams snapshot.
struct WriterContext {
    const MediaInfo& media;
    const ToolPaths& paths;
    ProgressSink& progress;
    int workerThreads = 0; // frame writers: 0 means one per core
    StopToken stop = {};   // the job's stop: its tools end, its loops and its save give up
};

// Every writer: true (Outcome::ok) when the output file was written.
using WriterFunction = Outcome (*)(const ConvertParams& params, const WriterContext& context);
