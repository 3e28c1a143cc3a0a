#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/runworkfolder.h"
#include "cli/terminalprogress.h"
#include "engine/media/sourceload.h"

#include <QFileInfo>

#include <cstdio>
#include <utility>

int RunProbeCommand(const QStringList& args) {
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        return RunHelpCommand({QStringLiteral("probe")});
    }
    if (args.size() != 1 || args[0].startsWith(u'-')) {
        std::fputs("usage: clipvane-cli probe SOURCE\n", stderr);
        return kExitUsage;
    }
    const QString source = QFileInfo(args[0]).absoluteFilePath();
    RunWorkFolder work;
    if (!work.IsReady()) {
        std::fprintf(stderr, "clipvane-cli: %s\n", qPrintable(work.Error()));
        return kExitFailed;
    }
    SourceLoad load;
    {
        TerminalProgress progress(QStringLiteral("loading"));
        load = LoadSource(source, work.Paths(), progress);
    }
    if (!load.outcome) {
        std::fprintf(stderr, "clipvane-cli: unsupported source: %s\n",
                     qPrintable(load.outcome.detail));
        return kExitFailed;
    }
    const MediaInfo& m = load.media;
    std::printf("width: %d\nheight: %d\nframes: %d\nframe-duration-ms: %d\n"
                "preview-scale: %d\npreview-width: %d\npreview-height: %d\nstill: %s\n",
                m.width, m.height, m.frameCount, m.frameDurationMs, m.previewScale, m.previewWidth,
                m.previewHeight, load.sourceIsImage ? "yes" : "no");
    // What is done to the decoded frames, listed only where something is.
    if (m.rotation != 0) {
        std::printf("rotation: %d\n", m.rotation);
    }
    for (const auto& [on, key] :
         {std::pair{m.anamorphic, "anamorphic"}, std::pair{m.interlaced, "interlaced"},
          std::pair{m.hasAlpha, "alpha"}}) {
        if (on) {
            std::printf("%s: yes\n", key);
        }
    }
    if (m.paceFps > 0) {
        std::printf("pace-fps: %d\n", m.paceFps);
    }
    if (m.shortRead) {
        std::printf("note: %s\n",
                    qPrintable(ShortReadNote(m, QString::fromLatin1(kShortReadPattern))));
    }
    return kExitOk;
}
