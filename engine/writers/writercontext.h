#pragma once

#include "engine/base/outcome.h"
#include "engine/base/progress.h"
#include "engine/base/stoptoken.h"
#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/media/mediainfo.h"

#include <functional>

class AtomicFile;
class EarlyRun;
class FrameSource;
class OutputCommit;

// What a board file writer reads besides its ConvertParams snapshot.
struct WriterContext {
    const MediaInfo& media;
    const ToolPaths& paths;
    ProgressSink& progress;
    int workerThreads = 0; // frame writers: 0 means one per core
    StopToken stop = {};   // the job's stop: its tools end, its loops and its save give up
    // The conversion job's commit of the output with its thumbnail; none: a plain commit.
    OutputCommit* commit = nullptr;
    // Frames made in memory (a text) instead of the source and its preview frames, at the
    // board's size; none: the writers read the source.
    const FrameSource* frames = nullptr;
    // The writer's ffmpeg run begun before the source was probed, which it takes over when it
    // is the one it needs and ends otherwise; none: it starts its own.
    EarlyRun* early = nullptr;
    // Told the output's temporary file once it is open, on the writer's thread: a queue
    // records it, so a run killed before its commit leaves nothing it cannot find again.
    std::function<void(const QString& temporaryPath)> temporaryOpened = {};
};

// Opens the writer's output and tells the context's temporaryOpened where its bytes go.
bool OpenOutput(AtomicFile& output, const WriterContext& context);

// How a writer puts its finished output in place: through the context's OutputCommit when
// there is one, else AtomicFile::Commit. False when the output was not committed.
bool CommitOutput(AtomicFile& output, const WriterContext& context);

// Every writer: true (Outcome::ok) when the output file was written.
using WriterFunction = Outcome (*)(const ConvertParams& params, const WriterContext& context);
