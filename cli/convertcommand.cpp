#include "cli/commands.h"
#include "cli/convertoptions.h"
#include "cli/exitcodes.h"
#include "cli/runworkfolder.h"
#include "cli/terminalprogress.h"
#include "engine/job/conversionjob.h"
#include "engine/job/jobcheck.h"
#include "engine/media/sourceload.h"

#include <cstdio>

namespace {

int Fail(int code, const QString& message) {
    std::fprintf(stderr, "clipvane-cli: %s\n", qPrintable(message));
    return code;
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

    RunWorkFolder work;
    if (!work.IsReady()) {
        return Fail(kExitFailed, work.Error());
    }
    SourceLoad load;
    {
        TerminalProgress progress(QStringLiteral("loading   "));
        // A job that reads the source itself needs no preview frames but the thumbnail.
        const LoadScope scope =
            ReadsSourceItself(format) ? LoadScope::ThumbnailOnly : LoadScope::AllFrames;
        load = LoadSource(params.sourcePath, work.Paths(), progress, scope);
    }
    if (!load.outcome) {
        return Fail(kExitFailed, QStringLiteral("unsupported source: ") + load.outcome.detail);
    }
    const bool stillFormat = format.source == SourceKind::Still;
    if (load.sourceIsImage != stillFormat) {
        return Fail(kExitFailed,
                    load.sourceIsImage
                        ? QStringLiteral("%1 is a still picture: write .qia or .qib, not %2")
                              .arg(params.sourcePath, QLatin1String(format.extension))
                        : QStringLiteral("%1 is a movie: write .qmb, .qma or .qmd, not %2")
                              .arg(params.sourcePath, QLatin1String(format.extension)));
    }
    const MediaInfo& media = load.media;
    if (media.shortRead) {
        std::printf("note: %s\n",
                    qPrintable(ShortReadNote(media, QString::fromLatin1(kShortReadPattern))));
    }
    if (o.wholePreview) {
        params.crop = {0, 0, static_cast<std::uint32_t>(media.previewWidth),
                       static_cast<std::uint32_t>(media.previewHeight)};
    } else if (const Outcome crop = CheckCrop(params.crop, media); !crop) {
        return Fail(kExitUsage, QStringLiteral("--crop: %1; clipvane-cli probe shows the preview "
                                               "size")
                                    .arg(crop.detail));
    }
    if (const Outcome checked = CheckJob(params, media); !checked) {
        return Fail(kExitFailed, checked.detail);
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
    std::printf("%s\n", qPrintable(ConversionStatusLine(params.outputPath, result.outputKb)));
    if (result.thumbnailWritten) {
        std::printf("thumbnail: %s\n", qPrintable(result.thumbnailPath));
    }
    return kExitOk;
}
