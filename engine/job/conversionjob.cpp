#include "engine/job/conversionjob.h"

#include "engine/base/filehelpers.h"
#include "engine/base/stoprequest.h"
#include "engine/job/jobcheck.h"
#include "engine/media/sourceload.h"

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
    return RunConversion(params, context, FormatFor(params).writer);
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
    Outcome written = writer(snapshot, context);
    if (written && !QFileInfo(snapshot.outputPath).isFile()) {
        written = Outcome::Failure(
            QStringLiteral("the writer wrote no file at %1").arg(snapshot.outputPath));
    }
    if (!written) {
        result.stopped = StopRequested(context.stop);
        written.messageId = MessageId::ConversionFailed;
        if (written.detail.isEmpty()) {
            written.detail = QStringLiteral("%1 could not be written").arg(snapshot.outputPath);
        }
        result.outcome = written;
        return result;
    }
    result.thumbnailPath = ThumbnailPathFor(snapshot.outputPath);
    const int thumbnailFrame = ThumbnailFrameNumber(context.media.frameCount);
    result.thumbnailWritten =
        thumbnailFrame > 0 &&
        CopyThumbnail(PreviewFramePath(context.paths.clipFolder, thumbnailFrame),
                      result.thumbnailPath);
    result.outputKb = QFileInfo(snapshot.outputPath).size() / 1024;
    result.outcome = Outcome::Success();
    return result;
}

QString ThumbnailPathFor(const QString& outputPath) {
    return outputPath.left(qMax<qsizetype>(0, outputPath.size() - 4)) + QStringLiteral(".bmp");
}

bool CopyThumbnail(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = source.readAll();
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return target.write(bytes) == bytes.size();
}

QString ConversionStatusLine(const QString& outputPath, qint64 outputKb) {
    return outputPath + u' ' + QString(52, u'.') + u' ' + QString::number(outputKb) +
           QStringLiteral(" KB");
}
