#include "engine/job/conversionjob.h"

#include "engine/base/filehelpers.h"
#include "engine/base/stoprequest.h"
#include "engine/media/sourceload.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kSourceMissing = 112;
constexpr int kConversionFailed = 116;
constexpr int kModuleLimit = 117;
constexpr int kThumbnailFrame = 30;

} // namespace

ConversionPlan PlanConversion(const ConvertParams& params) {
    ConversionPlan plan;
    const QFileInfo source(params.sourcePath);
    if (params.sourcePath.isEmpty() || !source.isFile() || source.size() < 1) {
        plan.outcome =
            Outcome::Failure(params.sourcePath.isEmpty()
                                 ? QStringLiteral("no source is loaded")
                                 : QStringLiteral("%1 is missing or empty").arg(params.sourcePath),
                             kSourceMissing);
        return plan;
    }
    const OutputFormat& format = FormatFor(params);
    const long long modules =
        static_cast<long long>(params.modulesAcross) * static_cast<long long>(params.modulesDown);
    if (format.moduleLimit > 0 && modules > format.moduleLimit) {
        plan.outcome = Outcome::Failure(QStringLiteral("a %1 board holds at most %2 modules; "
                                                       "this one has %3 (use .qmd)")
                                            .arg(QLatin1String(format.extension))
                                            .arg(format.moduleLimit)
                                            .arg(modules),
                                        kModuleLimit);
        return plan;
    }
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
    const ConvertParams snapshot = params;
    const BoardGeometry board = BoardGeometryOf(snapshot);
    if (board.boardWidth < 1 || board.boardHeight < 1) {
        // A board without pixels (0 modules down passes the dialog) gives no playable file.
        result.outcome = Outcome::Failure(QStringLiteral("the board has no pixels (%1 x %2)")
                                              .arg(board.boardWidth)
                                              .arg(board.boardHeight),
                                          kConversionFailed);
        return result;
    }
    Outcome written = writer(snapshot, context);
    if (written && !QFileInfo(snapshot.outputPath).isFile()) {
        written = Outcome::Failure(
            QStringLiteral("the writer wrote no file at %1").arg(snapshot.outputPath));
    }
    if (!written) {
        result.stopped = StopRequested(context.stop);
        written.messageId = kConversionFailed;
        if (written.detail.isEmpty()) {
            written.detail = QStringLiteral("%1 could not be written").arg(snapshot.outputPath);
        }
        result.outcome = written;
        return result;
    }
    result.thumbnailPath = ThumbnailPathFor(snapshot.outputPath);
    result.thumbnailWritten = CopyThumbnail(
        PreviewFramePath(context.paths.clipFolder, kThumbnailFrame), result.thumbnailPath);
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
