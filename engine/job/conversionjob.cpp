#include "engine/job/conversionjob.h"

#include "engine/base/atomicfile.h"
#include "engine/base/filehelpers.h"
#include "engine/base/outputpathcheck.h"
#include "engine/base/toolrunner.h"
#include "engine/board/jobcheck.h"
#include "engine/job/formatwriters.h"
#include "engine/media/sourceload.h"
#include "engine/picture/picture.h"
#include "engine/picture/plainbmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ConversionPlan PlanConversion(const ConvertParams& params) {
    ConversionPlan plan;
    const QFileInfo source(params.sourcePath);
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
    plan.format = &format;
    plan.suggestedFileName =
        FileNameOfPath(PathUpToLastDot(params.sourcePath)) + QLatin1String(format.extension);
    plan.outcome = Outcome::Success();
    return plan;
}

ConversionResult RunConversion(const ConvertParams& params, const WriterContext& context) {
    return RunConversion(params, context, WriterFor(params));
}

ConversionResult RunConversion(const ConvertParams& params, const WriterContext& context,
                               WriterFunction writer) {
    ConversionResult result;
    const ConversionPlan plan = PlanConversion(params);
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
    Outcome written = writer(snapshot, context);
    // Nothing reads the frame writers' work files again; other jobs' folders stay.
    if (!context.paths.clipTempFolder.isEmpty()) {
        DeleteFilesInFolder(context.paths.clipTempFolder);
    }
    if (written && !QFileInfo(snapshot.outputPath).isFile()) {
        written = Outcome::Failure(
            QStringLiteral("the writer wrote no file at %1").arg(snapshot.outputPath));
    }
    if (!written) {
        result.stopped = context.stop.StopRequested();
        written.messageId = MessageId::ConversionFailed;
        if (written.detail.isEmpty()) {
            written.detail = QStringLiteral("%1 could not be written").arg(snapshot.outputPath);
        }
        result.outcome = written;
        return result;
    }
    result.frames = context.media.frameCount;
    result.thumbnailPath = ThumbnailPathFor(snapshot.outputPath);
    if (const Outcome allowed = CheckOutputPath(snapshot.sourcePath, result.thumbnailPath);
        !allowed) {
        result.thumbnailMissing = allowed.detail;
    } else {
        result.thumbnailMissing =
            CopyThumbnail(PreviewFramePath(context.paths.clipFolder,
                                           ThumbnailFrameNumber(context.media.frameCount)),
                          result.thumbnailPath);
    }
    result.thumbnailWritten = result.thumbnailMissing.isEmpty();
    result.outputKb = QFileInfo(snapshot.outputPath).size() / 1024;
    result.outcome = Outcome::Success();
    return result;
}

QString ThumbnailPathFor(const QString& outputPath) {
    return outputPath.left(qMax<qsizetype>(0, outputPath.size() - 4)) + QStringLiteral(".bmp");
}

QString CopyThumbnail(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read the preview frame %1: %2")
            .arg(QDir::toNativeSeparators(from), source.errorString());
    }
    source.close();
    const Picture frame = Picture::Load(from);
    if (!frame.IsValid()) {
        return QStringLiteral("the preview frame %1 is not a picture")
            .arg(QDir::toNativeSeparators(from));
    }
    const QByteArray bytes = PlainBmpBytes(frame.Image());
    AtomicFile target(to);
    if (!target.Open() || !target.Write(bytes) || !target.Commit()) {
        return target.ErrorString();
    }
    return {};
}

QString ConversionStatusLine(const QString& outputPath, qint64 outputKb) {
    return outputPath + u' ' + QString(52, u'.') + u' ' + QString::number(outputKb) +
           QStringLiteral(" KB");
}
