#pragma once

#include "engine/base/outcome.h"
#include "engine/board/convertparams.h"
#include "engine/board/formattable.h"
#include "engine/writers/writercontext.h"

#include <QString>

#include <functional>

// One conversion job, shared by the main dialog and the console. The dialog plans the job,
// asks for the output path with the plan's title, filter and suggested name, then runs it.

struct ConversionPlan {
    Outcome outcome;                         // SourceMissing or ModuleLimit when it cannot start
    const BoardFormatInfo* format = nullptr; // set when outcome.ok
    QString suggestedFileName;               // the source's base name without folder + extension
};

// Checks the source (a file of at least one byte, else MessageId::SourceMissing), picks the
// format and refuses a board above the format's module limit (MessageId::ModuleLimit).
// outputPath is not read. The front ends call CheckJob (engine/board/jobcheck.h) next, with the
// loaded source's MediaInfo.
ConversionPlan PlanConversion(const ConvertParams& params);

// Whether the job writes the thumbnail beside the output.
enum class ThumbnailChoice { Write, Skip };

struct ConversionResult {
    Outcome outcome;       // the plan's or CheckJob's refusal, or ConversionFailed from the writer
    qint64 outputKb = 0;   // the output's size / 1024, rounded down
    QString thumbnailPath; // where the thumbnail goes beside the output
    bool thumbnailWritten = false;
    bool stopped = false;     // the context's stop request ended the job; nothing was written
    QString thumbnailMissing; // why no thumbnail was written, when none was
    int frames = 0;           // the source's preview frames
    // Why the output's folder could not be flushed after the rename (the output is in place,
    // but a power loss may take it); empty when it was.
    QString folderFlushError;
};

// A job whose frames are made in memory (WriterContext::frames, a text) has no source file:
// its plan checks the module limit only, and its thumbnail is the frame source's
// ThumbnailFrame. Everything else below holds for it as for a source.

// For a job that starts while its source's thumbnail frame is still being decoded
// (PendingLoad): waits for the decode, completes the context's media with what it found (the
// frame count that names the thumbnail frame) and says whether the output may be committed.
// Called once, before anything is replaced; the thumbnail is planned after it. A refusal
// commits nothing and is the job's failure.
using SourceWait = std::function<Outcome()>;

class PendingLoad;

// The SourceWait of a movie job whose thumbnail frame `pending` decodes beside it: the decode's
// failure, or a refusal when it finds a still picture; else `media` (the job context's) takes
// the frame count it found. `pending`, `sourcePath` and `media` outlive the wait.
SourceWait MovieDecodeWait(PendingLoad& pending, const QString& sourcePath, MediaInfo& media);

// Plans the job again, checks it (CheckJob with the context's media), refuses an output path
// that is the source or not a regular file (CheckOutputPath) or in a folder that takes no new
// file (CheckOutputFolder), calls the format's writer with
// `params` (a snapshot: the caller's state may change while the writer serves events), commits
// the output with the thumbnail frame (ThumbnailFrameNumber) beside it as one pair
// (OutputCommit) and measures it. The thumbnail never replaces the source, anything that is not
// a regular file, or a file that is not a thumbnail (IsThumbnailBmp): those are kept and
// thumbnailMissing says so. When no thumbnail can be written, an earlier one is removed. Once
// the output is committed the job succeeds, whatever stop came after.
ConversionResult RunConversion(const ConvertParams& params, const WriterContext& context,
                               ThumbnailChoice thumbnail = ThumbnailChoice::Write,
                               const SourceWait& wait = {});

// As above with the writer given; for front ends that choose it themselves, and for tests.
ConversionResult RunConversion(const ConvertParams& params, const WriterContext& context,
                               WriterFunction writer,
                               ThumbnailChoice thumbnail = ThumbnailChoice::Write,
                               const SourceWait& wait = {});

// The output path without its last four characters, followed by ".bmp".
QString ThumbnailPathFor(const QString& outputPath);

// "<output> .................................................... <kb> KB"
QString ConversionStatusLine(const QString& outputPath, qint64 outputKb);
