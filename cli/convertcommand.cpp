#include "cli/commands.h"
#include "cli/convertoptions.h"
#include "cli/exitcodes.h"
#include "cli/runworkfolder.h"
#include "cli/terminalprogress.h"
#include "engine/job/conversionjob.h"
#include "engine/media/sourceload.h"

#include <cstdio>

namespace {

int Fail(int code, const QString& message) {
    std::fprintf(stderr, "clipvane-cli: %s\n", qPrintable(message));
    return code;
}

QString Rectangle(int x, int y, int w, int h) {
    return QStringLiteral("%1,%2,%3,%4").arg(x).arg(y).arg(w).arg(h);
}

} // namespace

int RunConvertCommand(const QStringList& args) {
    QString error;
    const std::optional<ConvertOptions> options = ParseConvertOptions(args, error);
    if (!options) {
        return Fail(kExitUsage, error + QStringLiteral("; try clipvane-cli help convert"));
    }
    if (options->help) {
        return RunHelpCommand({QStringLiteral("convert")});
    }
    const ConvertOptions& o = *options;

    // Everything the command line decides is checked before the source is loaded.
    ConvertParams params;
    params.sourcePath = o.sourcePath;
    params.outputPath = o.outputPath;
    params.modulesAcross = o.modulesAcross;
    params.modulesDown = o.modulesDown;
    params.moduleWidth = static_cast<std::uint32_t>(o.moduleWidth);
    params.moduleHeight = static_cast<std::uint32_t>(o.moduleHeight);
    params.fps = o.fps;
    params.sourceIsImage = o.format->forImages;
    (o.format->forImages ? params.imageFormat : params.movieFormat) = FormatFieldFor(o);
    params.filterEnabled = o.filterEnabled ? 1 : 0;
    params.filterLevel = o.filterLevel;
    const ConversionPlan plan = PlanConversion(params);
    if (!plan.outcome) {
        return Fail(kExitFailed, plan.outcome.detail);
    }

    RunWorkFolder work;
    if (!work.IsReady()) {
        return Fail(kExitFailed, work.Error());
    }
    SourceLoad load;
    {
        TerminalProgress progress(QStringLiteral("loading   "));
        load = LoadSource(o.sourcePath, work.Paths(), progress);
    }
    if (!load.outcome) {
        return Fail(kExitFailed, QStringLiteral("unsupported source: ") + load.outcome.detail);
    }
    if (load.sourceIsImage != o.format->forImages) {
        return Fail(kExitFailed,
                    load.sourceIsImage
                        ? QStringLiteral("%1 is a still picture: write .qia or .qib, not %2")
                              .arg(o.sourcePath, QLatin1String(o.format->extension))
                        : QStringLiteral("%1 is a movie: write .qmb, .qma or .qmd, not %2")
                              .arg(o.sourcePath, QLatin1String(o.format->extension)));
    }
    const MediaInfo& media = load.media;
    if (media.shortRead) {
        std::printf("note: %s\n",
                    qPrintable(ShortReadNote(media, QString::fromLatin1(kShortReadPattern))));
    }
    if (o.wholePreview) {
        params.cropW = static_cast<std::uint32_t>(media.previewWidth);
        params.cropH = static_cast<std::uint32_t>(media.previewHeight);
    } else {
        if (o.cropX + o.cropW > media.previewWidth || o.cropY + o.cropH > media.previewHeight) {
            return Fail(kExitUsage, QStringLiteral("--crop %1 does not fit the preview of %2 x %3 "
                                                   "(clipvane-cli probe shows the preview size)")
                                        .arg(Rectangle(o.cropX, o.cropY, o.cropW, o.cropH))
                                        .arg(media.previewWidth)
                                        .arg(media.previewHeight));
        }
        params.cropX = static_cast<std::uint32_t>(o.cropX);
        params.cropY = static_cast<std::uint32_t>(o.cropY);
        params.cropW = static_cast<std::uint32_t>(o.cropW);
        params.cropH = static_cast<std::uint32_t>(o.cropH);
    }

    ConversionResult result;
    {
        TerminalProgress progress(QStringLiteral("converting"));
        const WriterContext context{media, work.Paths(), progress, 0};
        result = RunConversion(params, context);
    }
    if (!result.outcome) {
        return Fail(kExitFailed, QStringLiteral("conversion failed: ") + result.outcome.detail);
    }
    std::printf("%s\n", qPrintable(ConversionStatusLine(o.outputPath, result.outputKb)));
    if (result.thumbnailWritten) {
        std::printf("thumbnail: %s\n", qPrintable(result.thumbnailPath));
    }
    return kExitOk;
}
