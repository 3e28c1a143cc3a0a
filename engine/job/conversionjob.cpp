/*
 * Takes one conversion from its parameters to a finished output file with a thumbnail beside it.
 * PlanConversion picks the format for a source file, PlanMadeFrames for frames held in memory;
 * RunConversion repeats the plan, runs the checks and only then calls the writer. Both share an
 * OutputCommit: the writer may commit through its context, otherwise RunConversion commits
 * afterwards. PlanThumbnail settles the thumbnail before the writer runs or, when a SourceWait is
 * given, just before the commit.
 */
#include "engine/job/conversionjob.h"

#include "engine/base/filehelpers.h"
#include "engine/base/outputpathcheck.h"
#include "engine/base/toolrunner.h"
#include "engine/board/jobcheck.h"
#include "engine/job/formatwriters.h"
#include "engine/media/sourceload.h"
#include "engine/picture/framesource.h"
#include "engine/picture/picture.h"
#include "engine/picture/plainbmp.h"
#include "engine/picture/thumbnailbmp.h"
#include "engine/writers/outputcommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ConversionPlan PlanConversion(const ConvertParams& params) {
    ConversionPlan plan;
    const QFileInfo source(params.sourcePath);
    // A folder fails isFile and a file of 0 bytes fails the size test; both get the same message
    // id as an empty path, and only the detail differs.
    if (params.sourcePath.isEmpty() || !source.isFile() || source.size() < 1) {
        plan.outcome =
            Outcome::Failure(params.sourcePath.isEmpty()
                                 ? QStringLiteral("no source is loaded")
                                 : QStringLiteral("%1 is missing or empty").arg(params.sourcePath),
                             MessageId::SourceMissing);
        return plan;
    }
    if (Outcome limit = CheckModuleLimit(params); !limit) {
        plan.outcome = std::move(limit);
        return plan;
    }
    const BoardFormatInfo& format = FormatFor(params);
    // Set only after both refusals, so `format` stays null in a failed plan.
    plan.format = &format;
    plan.suggestedFileName =
        FileNameOfPath(PathUpToLastDot(params.sourcePath)) + QLatin1String(format.extension);
    plan.outcome = Outcome::Success();
    return plan;
}

ConversionResult RunConversion(const ConvertParams& params, const WriterContext& context,
                               ThumbnailChoice thumbnail, const SourceWait& wait) {
    return RunConversion(params, context, WriterFor(params), thumbnail, wait);
}

SourceWait MovieDecodeWait(PendingLoad& pending, const QString& sourcePath, MediaInfo& media) {
    return [&pending, &sourcePath, &media] {
        const SourceLoad& decoded = pending.Finish();
        if (!decoded.outcome) {
            return decoded.outcome;
        }
        if (decoded.sourceIsImage) {
            return Outcome::Failure(QStringLiteral("%1 is not a movie").arg(sourcePath));
        }
        // Only the count is taken over. PlanThumbnail reads it afterwards to find the preview
        // frame, and RunConversion reports it as `frames`.
        media.frameCount = decoded.media.frameCount;
        return Outcome::Success();
    };
}

namespace {

// The plan of a job whose frames are made in memory.
ConversionPlan PlanMadeFrames(const ConvertParams& params) {
    ConversionPlan plan;
    if (Outcome limit = CheckModuleLimit(params); !limit) {
        plan.outcome = std::move(limit);
        return plan;
    }
    plan.format = &FormatFor(params);
    plan.suggestedFileName = QStringLiteral("text") + QLatin1String(plan.format->extension);
    plan.outcome = Outcome::Success();
    return plan;
}

// What the job does with NAME.bmp beside the output, decided before the writer runs.
ThumbnailPlan PlanThumbnail(const ConvertParams& params, const WriterContext& context,
                            ThumbnailChoice choice) {
    ThumbnailPlan plan;
    plan.path = ThumbnailPathFor(params.outputPath);
    if (choice == ThumbnailChoice::Skip) {
        plan.missing = QStringLiteral("not asked for");
        return plan;
    }
    if (const Outcome allowed = CheckOutputPath(params.sourcePath, plan.path); !allowed) {
        plan.missing = allowed.detail;
        return plan;
    }
    // From here on, a return without bytes still has `replaces` set, so an earlier thumbnail is
    // removed instead of staying beside an output it does not show. The returns above leave the
    // flag at its default.
    plan.replaces = true;
    if (const FrameSource* frames = context.frames) {
        plan.bytes = ThumbnailBmpOf(frames->Frame(frames->ThumbnailFrame()));
        if (plan.bytes->isEmpty()) {
            plan.bytes.reset();
            plan.missing = QStringLiteral("cannot encode the thumbnail picture");
        }
        return plan;
    }
    const QString frame =
        PreviewFramePath(context.paths.clipFolder, ThumbnailFrameNumber(context.media.frameCount));
    // Opened only to tell a file that cannot be read, with the system's reason, from one that
    // opens but does not decode below.
    QFile source(frame);
    if (!source.open(QIODevice::ReadOnly)) {
        plan.missing = QStringLiteral("cannot read the preview frame %1: %2")
                           .arg(QDir::toNativeSeparators(frame), source.errorString());
        return plan;
    }
    source.close();
    // The preview frames are PNG; the thumbnail is the BMP of their pixels.
    const Picture picture = Picture::Load(frame);
    if (!picture.IsValid()) {
        plan.missing = QStringLiteral("the preview frame %1 is not a picture")
                           .arg(QDir::toNativeSeparators(frame));
        return plan;
    }
    plan.bytes = PlainBmpBytes(picture.Image());
    return plan;
}

} // namespace

ConversionResult RunConversion(const ConvertParams& params, const WriterContext& context,
                               WriterFunction writer, ThumbnailChoice thumbnail,
                               const SourceWait& wait) {
    ConversionResult result;
    const ConversionPlan plan = context.frames ? PlanMadeFrames(params) : PlanConversion(params);
    if (!plan.outcome) {
        result.outcome = plan.outcome;
        return result;
    }
    if (Outcome checked = CheckJob(params, context.media); !checked) {
        result.outcome = std::move(checked);
        return result;
    }
    const ConvertParams snapshot = params;
    if (const Outcome allowed = CheckOutputPath(snapshot.sourcePath, snapshot.outputPath);
        !allowed) {
        result.outcome = allowed;
        return result;
    }
    if (const Outcome writable = CheckOutputFolder(snapshot.outputPath); !writable) {
        result.outcome = writable;
        return result;
    }
    // With a wait, the frame count is not final yet, so the thumbnail plan starts empty and the
    // callback fills it in.
    OutputCommit commit(wait ? ThumbnailPlan{} : PlanThumbnail(snapshot, context, thumbnail));
    if (wait) {
        // This `plan` is the commit's thumbnail plan and hides the job's plan outside. The
        // captures are references to locals, so the callback must not be called after this
        // function returns.
        commit.SetBeforeCommit([&](ThumbnailPlan& plan) {
            Outcome ready = wait();
            if (ready) {
                plan = PlanThumbnail(snapshot, context, thumbnail);
            }
            return ready;
        });
    }
    // The caller's context is const, so a copy carries the pointer. It points to a local, and a
    // writer must not keep it.
    WriterContext committing = context;
    committing.commit = &commit;
    Outcome written = writer(snapshot, committing);
    // Nothing reads the frame writers' work files again; other jobs' folders stay.
    if (!context.paths.clipTempFolder.isEmpty()) {
        // Runs before `written` is examined, so the work files of a failed or stopped writer go
        // too.
        DeleteFilesInFolder(context.paths.clipTempFolder);
    }
    // A writer that reports success without committing must have left a file at the output path;
    // if none is there, its success becomes a failure.
    if (written && !commit.Committed()) {
        if (QFileInfo(snapshot.outputPath).isFile()) {
            // A writer that saved it by itself.
            if (!commit.CommitBeside(snapshot.outputPath)) {
                written = commit.Refusal();
            }
        } else {
            written = Outcome::Failure(
                QStringLiteral("the writer wrote no file at %1").arg(snapshot.outputPath));
        }
    }
    // Once the output is in place the job is done, whatever came after.
    if (!written && !commit.Committed()) {
        // Reached only when nothing was committed, so a stop that comes after the commit leaves
        // `stopped` false.
        result.stopped = context.stop.StopRequested();
        // Replaces whatever id the writer or the wait gave; their detail is kept unless it is
        // empty.
        written.messageId = MessageId::ConversionFailed;
        if (written.detail.isEmpty()) {
            written.detail = QStringLiteral("%1 could not be written").arg(snapshot.outputPath);
        }
        result.outcome = written;
        return result;
    }
    result.frames = context.media.frameCount;
    result.thumbnailPath = ThumbnailPathFor(snapshot.outputPath);
    result.thumbnailMissing = commit.ThumbnailMissing();
    // Derived from the reason alone, so a path that writes no thumbnail has to give one.
    result.thumbnailWritten = result.thumbnailMissing.isEmpty();
    result.folderFlushError = commit.FolderFlushError();
    result.outputKb = QFileInfo(snapshot.outputPath).size() / 1024;
    result.outcome = Outcome::Success();
    return result;
}

// Cuts by length, not at the dot: board.qmb becomes board.bmp. Without qMax, a path shorter than
// four characters would give a negative length, for which `left` returns the whole string; with
// it, abc becomes .bmp.
QString ThumbnailPathFor(const QString& outputPath) {
    return outputPath.left(qMax<qsizetype>(0, outputPath.size() - 4)) + QStringLiteral(".bmp");
}

QString ConversionStatusLine(const QString& outputPath, qint64 outputKb) {
    return outputPath + u' ' + QString(52, u'.') + u' ' + QString::number(outputKb) +
           QStringLiteral(" KB");
}
