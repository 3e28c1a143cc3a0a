#include "cli/batchrun.h"
#include "cli/commands.h"
#include "cli/conversionresultjson.h"
#include "cli/convertoptions.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/interruption.h"
#include "cli/jsonoutput.h"
#include "cli/loadfailure.h"
#include "cli/runworkfolder.h"
#include "cli/terminalprogress.h"
#include "engine/base/outputpathcheck.h"
#include "engine/board/jobcheck.h"
#include "engine/job/conversionjob.h"
#include "engine/job/framestepnote.h"
#include "engine/media/sourceload.h"
#include "engine/readers/boardfilereader.h"
#include "engine/writers/boardframes.h"
#include "engine/writers/earlyrun.h"
#include "engine/writers/qmbwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <optional>

namespace {

int Fail(int code, const QString& message) {
    return code == kExitUsage ? UsageError(message) : Failed(message, code);
}

int Interrupted(Interruption& interruption) {
    return Failed(QStringLiteral("stopped by %1; the work files and the partial output were "
                                 "removed")
                      .arg(QLatin1String(interruption.SignalName())),
                  interruption.ExitCode());
}

// Every source to DIR/NAME.EXT, NAME its file name up to the last dot.
int RunBatchConvert(const ConvertOptions& o) {
    std::vector<QueueItem> items;
    for (const QString& source : o.sources) {
        QueueItem item;
        item.job = o.job;
        item.job.sourcePath = source;
        item.job.outputPath = QDir(o.outDir).filePath(
            QFileInfo(source).completeBaseName() + QLatin1String(InfoOf(o.job.format).extension));
        item.wholePicture = o.wholePreview;
        item.stillFormat = o.stillFormat;
        item.thumbnail = o.thumbnail;
        items.push_back(std::move(item));
    }
    BatchOptions batch;
    batch.jobs = o.jobs;
    batch.json = o.json;
    batch.skipBad = o.skipBad;
    return RunBatch(std::move(items), std::move(batch));
}

} // namespace

int RunConvertCommand(const QStringList& args) {
    QString error;
    const std::optional<ConvertOptions> options = ParseConvertOptions(args, error);
    if (!options) {
        return Fail(kExitUsage, error);
    }
    const ConvertOptions& o = *options;
    if (o.batch) {
        return RunBatchConvert(o);
    }
    ConvertParams params = o.job;
    const BoardFormatInfo& format = FormatFor(params);

    // Everything the command line decides is checked before the source is loaded.
    const ConversionPlan plan = PlanConversion(params);
    if (!plan.outcome) {
        return Fail(kExitFailed, plan.outcome.detail);
    }
    if (const Outcome sides = CheckBoardSides(params); !sides) {
        return Fail(kExitFailed, sides.detail);
    }
    if (const Outcome encoder = CheckEncoderPicture(params); !encoder) {
        return Fail(kExitFailed, encoder.detail);
    }
    if (const Outcome allowed = CheckOutputPath(params.sourcePath, params.outputPath); !allowed) {
        return Fail(kExitFailed, allowed.detail);
    }
    // From here on a signal stops the job: the folder check below leaves a short-lived file in
    // the output's folder.
    Interruption interruption;
    if (const Outcome writable = CheckOutputFolder(params.outputPath); !writable) {
        return Fail(kExitFailed, writable.detail);
    }

    RunWorkFolder work;
    if (!work.IsReady()) {
        return Fail(kExitFailed, work.Error());
    }
    // A job that reads the source itself needs no preview frames but the thumbnail; so does
    // a frame-sequence board larger than any preview, which reads the source's frames once
    // the source is larger than its preview too. The thumbnail's decode then runs beside the
    // job, which starts once the probe has described the source.
    const bool boardFromSource =
        format.family == BoardFamily::FrameSequence && BoardOutgrowsEveryPreview(params);
    // The writer's own run of ffmpeg begins at once, on a guess of its arguments that the
    // writer checks once the source is probed.
    std::unique_ptr<EarlyRun> early;
    if (o.wholePreview && boardFromSource) {
        early = BeginBoardFrames(params, work.Paths(), interruption.Stop());
    } else if (o.wholePreview && ReadsSourceItself(format)) {
        early = BeginQmbStream(params, work.Paths(), interruption.Stop());
    }
    std::optional<PendingLoad> pending;
    SourceLoad load;
    {
        TerminalProgress progress(QStringLiteral("loading   "));
        if (ReadsSourceItself(format) || boardFromSource) {
            pending.emplace(params.sourcePath, work.Paths(), progress, interruption.Stop());
            load = pending->Probed();
            if (boardFromSource && load.outcome && !BoardMadeFromSource(params, load.media)) {
                // A source no larger than its preview: the preview frames serve the board.
                early.reset();
                load = pending->Finish();
                pending.reset();
                if (load.outcome && !load.sourceIsImage && interruption.Signal() == 0) {
                    load = LoadSource(params.sourcePath, work.Paths(), progress,
                                      LoadScope::AllFrames, nullptr, interruption.Stop());
                }
            }
        } else {
            load = LoadSource(params.sourcePath, work.Paths(), progress, LoadScope::AllFrames,
                              nullptr, interruption.Stop());
        }
    }
    const bool stillFormat = format.source == SourceKind::Still;
    // Why the source refuses the job, in the order the load finds it; 0 when it does not.
    const auto refusedBySource = [&](const SourceLoad& loaded) {
        if (interruption.Signal() != 0) {
            return Interrupted(interruption);
        }
        if (!loaded.outcome) {
            return Fail(kExitFailed, LoadFailureText(params.sourcePath, loaded.outcome));
        }
        if (loaded.sourceIsImage != stillFormat) {
            return Fail(kExitFailed,
                        loaded.sourceIsImage
                            ? QStringLiteral("%1 is a still picture: write .qia or .qib, not %2")
                                  .arg(params.sourcePath, QLatin1String(format.extension))
                            : QStringLiteral("%1 is a movie: write .qmb, .qma or .qmd, not %2")
                                  .arg(params.sourcePath, QLatin1String(format.extension)));
        }
        return 0;
    };
    // A refusal after the probe: what the decode still finds comes first.
    const auto refusedAfterLoad = [&](int code, const QString& message) {
        if (pending) {
            if (const int refused = refusedBySource(pending->Finish()); refused != 0) {
                return refused;
            }
        }
        return Fail(code, message);
    };
    if (!load.outcome || !pending) {
        if (const int refused = refusedBySource(load); refused != 0) {
            return refused;
        }
    } else if (interruption.Signal() != 0) {
        return Interrupted(interruption);
    }
    MediaInfo media = load.media;
    // With --json the notes go into the result, so that the output stays one object.
    QStringList jsonNotes;
    if (media.shortRead) {
        const QString note = ShortReadNote(media, QString::fromLatin1(kShortReadPattern));
        if (o.json) {
            jsonNotes << note;
        } else {
            std::printf("note: %s\n", qPrintable(note));
        }
    }
    if (o.wholePreview) {
        params.crop = {0, 0, static_cast<std::uint32_t>(media.previewWidth),
                       static_cast<std::uint32_t>(media.previewHeight)};
    } else if (const Outcome crop = CheckCrop(params.crop, media); !crop) {
        return refusedAfterLoad(kExitUsage,
                                QStringLiteral("--crop: %1; clipvane-cli probe shows the preview "
                                               "size")
                                    .arg(crop.detail));
    }
    if (const Outcome checked = CheckJob(params, media); !checked) {
        return refusedAfterLoad(kExitFailed, checked.detail);
    }
    // The job waits for the thumbnail's decode before its output is committed, and is refused
    // when the decode finds a still picture (the decode runs for movie formats only).
    SourceWait wait;
    if (pending) {
        wait = MovieDecodeWait(*pending, params.sourcePath, media);
    }

    ConversionResult result;
    {
        TerminalProgress progress(QStringLiteral("converting"));
        WriterContext context{media, work.Paths(), progress, 0, interruption.Stop()};
        context.early = early.get();
        result = RunConversion(params, context,
                               o.thumbnail ? ThumbnailChoice::Write : ThumbnailChoice::Skip, wait);
    }
    if (interruption.Signal() != 0 && !result.outcome) {
        return Interrupted(interruption);
    }
    if (!result.outcome) {
        return refusedAfterLoad(kExitFailed,
                                QStringLiteral("conversion failed: ") + result.outcome.detail);
    }
    const QString frameStepNote = FrameStepNote(params, QString::fromLatin1(kFrameStepPattern));
    if (o.json) {
        if (!frameStepNote.isEmpty()) {
            jsonNotes << frameStepNote;
        }
        QJsonObject object = ResultJson(params.outputPath, result);
        object.insert(QStringLiteral("notes"), QJsonArray::fromStringList(jsonNotes));
        PrintJsonLine(object);
    } else {
        std::printf("%s\n", qPrintable(ConversionStatusLine(params.outputPath, result.outputKb)));
        if (result.thumbnailWritten) {
            std::printf("thumbnail: %s\n", qPrintable(result.thumbnailPath));
        } else if (o.thumbnail) {
            std::printf("no thumbnail: %s\n", qPrintable(result.thumbnailMissing));
        }
    }
    std::fflush(stdout);
    if (!result.folderFlushError.isEmpty()) {
        Warn(QStringLiteral("%1; %2 is in place but may not survive a power loss")
                 .arg(result.folderFlushError, params.outputPath));
    }
    if (interruption.Signal() != 0) {
        // The signal came after the output was in place: the job is done, and says so.
        Warn(QStringLiteral("%1 came after %2 was written; the job is done")
                 .arg(QLatin1String(interruption.SignalName()), params.outputPath));
    }
    if (!o.json && !frameStepNote.isEmpty()) {
        std::printf("note: %s\n", qPrintable(frameStepNote));
    }
    return kExitOk;
}
