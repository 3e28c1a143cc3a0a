#include "engine/job/boardpreviewjob.h"

#include "engine/base/filehelpers.h"
#include "engine/base/progress.h"
#include "engine/base/toolrunner.h"
#include "engine/job/conversionjob.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The source's extension with its dot ("" when it has none): the cut keeps the container.
QString ExtensionOf(const QString& path) {
    const QString name = FileNameOfPath(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// The first seconds of the source as a file in `folder`; the source itself when it cannot be
// cut (the trial then converts all of it).
QString CutSource(const ConvertParams& params, const ToolPaths& paths, const QString& folder) {
    const QString cutPath = folder + QStringLiteral("source") + ExtensionOf(params.sourcePath);
    ToolLaunch cut;
    StartTool(cut, paths.ffmpegPath,
              PreviewCutArguments(params.sourcePath, cutPath, kBoardPreviewSeconds), folder);
    WaitForTool(cut);
    const QFileInfo made(cutPath);
    return made.isFile() && made.size() > 0 ? cutPath : params.sourcePath;
}

} // namespace

QStringList PreviewCutArguments(const QString& sourcePath, const QString& cutPath, int seconds) {
    return {QStringLiteral("-nostdin"),  QStringLiteral("-hide_banner"),
            QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-i"),        sourcePath,
            QStringLiteral("-t"),        QString::number(seconds),
            QStringLiteral("-map"),      QStringLiteral("0:v:0"),
            QStringLiteral("-c"),        QStringLiteral("copy"),
            QStringLiteral("-y"),        cutPath};
}

int PreviewFrameCount(const MediaInfo& media, int seconds) {
    if (media.frameDurationMs <= 0) {
        return std::max(media.frameCount, 1);
    }
    const int frames = (seconds * 1000 + media.frameDurationMs - 1) / media.frameDurationMs;
    return std::max(std::min(media.frameCount, frames), std::min(media.frameCount, 2));
}

BoardPreviewResult RunBoardPreview(const ConvertParams& params, const MediaInfo& media,
                                   const ToolPaths& paths, const QString& workRoot) {
    BoardPreviewResult result;
    const ConversionPlan plan = PlanConversion(params);
    if (!plan.outcome) {
        result.outcome = plan.outcome;
        return result;
    }
    const QString root = workRoot.isEmpty() ? QDir::tempPath() : workRoot;
    QTemporaryDir work(QDir(root).filePath(QStringLiteral("clipvane-preview-XXXXXX")));
    if (!work.isValid()) {
        result.outcome =
            Outcome::Failure(QStringLiteral("cannot make a work folder in %1: %2")
                                 .arg(QDir::toNativeSeparators(root), work.errorString()));
        return result;
    }
    const QString folder = work.path() + u'/';

    ConvertParams trial = params;
    trial.outputPath =
        folder + QStringLiteral("preview") + QString::fromLatin1(plan.format->extension);
    MediaInfo trialMedia = media;
    ToolPaths trialPaths = paths;
    trialPaths.clipTempFolder = folder + QStringLiteral("temp/");
    QDir().mkpath(trialPaths.clipTempFolder);
    if (!IsStillFormat(params.format)) {
        trialMedia.frameCount = PreviewFrameCount(media, kBoardPreviewSeconds);
        trial.sourcePath = CutSource(params, paths, folder);
    }

    NullProgress progress;
    const WriterContext context{trialMedia, trialPaths, progress};
    const ConversionResult converted = RunConversion(trial, context, plan.format->writer);
    if (!converted.outcome) {
        result.outcome = converted.outcome;
        return result;
    }
    result.movie = LoadBoardMovie(trial.outputPath, paths.ffmpegPath);
    result.outcome = Outcome::Success();
    return result;
}
