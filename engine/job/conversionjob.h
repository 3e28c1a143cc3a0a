#pragma once

#include "engine/base/outcome.h"
#include "engine/board/convertparams.h"
#include "engine/board/formattable.h"
#include "engine/writers/writercontext.h"

#include <QString>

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

struct ConversionResult {
    Outcome outcome;       // the plan's or CheckJob's refusal, or ConversionFailed from the writer
    qint64 outputKb = 0;   // the output's size / 1024, rounded down
    QString thumbnailPath; // where the thumbnail goes beside the output
    bool thumbnailWritten = false;
    bool stopped = false;     // the context's stop request ended the job; nothing was written
    QString thumbnailMissing; // why no thumbnail was written, when none was
    int frames = 0;           // the source's preview frames
};

// Plans the job again, checks it (CheckJob with the context's media), refuses an output path
// that is the source or not a regular file (CheckOutputPath), calls the format's writer with
// `params` (a snapshot: the caller's state may change while the writer serves events) and, when
// the output was written, copies the thumbnail frame (ThumbnailFrameNumber) beside it and measures
// it. The thumbnail never replaces the source or anything that is not a regular file.
ConversionResult RunConversion(const ConvertParams& params, const WriterContext& context);

// As above with the writer given; for front ends that choose it themselves, and for tests.
ConversionResult RunConversion(const ConvertParams& params, const WriterContext& context,
                               WriterFunction writer);

// The output path without its last four characters, followed by ".bmp".
QString ThumbnailPathFor(const QString& outputPath);

// Writes the preview frame `from` over `to` as a 24-bit BMP, the bytes ffmpeg writes for those
// pixels (written whole or not at all). Empty when done, else why not, with the system's cause.
QString CopyThumbnail(const QString& from, const QString& to);

// "<output> .................................................... <kb> KB"
QString ConversionStatusLine(const QString& outputPath, qint64 outputKb);
