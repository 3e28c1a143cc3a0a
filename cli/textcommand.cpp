/*
 * Draws a message as a clip or a still and writes it in a board format, reporting as text or JSON.
 * TextNeedsFonts and MakeTextApplication work from argc and argv, so they can be used before an
 * application object exists. RunTextCommand parses the options, checks the job, makes the TextClip
 * and converts it with a temporary work folder. Its checks come before that folder, so a rejected
 * job creates none.
 */
#include "cli/textcommand.h"

#include "cli/commands.h"
#include "cli/conversionresultjson.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/interruption.h"
#include "cli/jsonoutput.h"
#include "cli/optionparser.h"
#include "cli/runworkfolder.h"
#include "cli/terminalprogress.h"
#include "cli/textoptions.h"
#include "engine/base/outputpathcheck.h"
#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "engine/job/textjob.h"
#include "engine/text/textclip.h"
#include "engine/text/textfont.h"

#include <QGuiApplication>
#include <QJsonArray>

#include <cstdio>
#include <cstring>

bool TextNeedsFonts(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "text") != 0) {
        return false;
    }
    QStringList args;
    for (int i = 2; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    return !AsksForHelp(args);
}

namespace {

// File-wide, as a Qt message handler is a plain function and cannot carry the earlier handler with
// it.
QtMessageHandler startupHandler = nullptr;

// The platform's start-up notice that no runtime folder is set says nothing about the command
// and is not printed; everything else goes on as before.
void QuietStartup(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    if (startupHandler) {
        startupHandler(type, context, message);
    } else {
        // An installed handler replaces Qt's own output, so with none to pass the message on to,
        // it must be printed here.
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

std::unique_ptr<QCoreApplication> MakeTextApplication(int& argc, char** argv) {
    if (!DisplayAvailable()) {
        // Must be set before the QGuiApplication is built, as its constructor picks the platform
        // plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    startupHandler = qInstallMessageHandler(QuietStartup);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // The filter is in place only while the application is constructed.
    qInstallMessageHandler(startupHandler);
    return app;
}

int RunTextCommand(const QStringList& args) {
    QString error;
    const std::optional<TextOptions> options = ParseTextOptions(args, error);
    if (!options) {
        return UsageError(error);
    }
    const TextOptions& o = *options;
    const ConvertParams& params = o.job;
    if (!TextFontsAvailable()) {
        return Failed(QStringLiteral("drawing a text needs a graphical application"));
    }
    if (const Outcome sides = CheckBoardSides(params); !sides) {
        return Failed(sides.detail);
    }
    if (const Outcome limit = CheckModuleLimit(params); !limit) {
        return Failed(limit.detail);
    }
    if (const Outcome allowed = CheckOutputPath({}, params.outputPath); !allowed) {
        return Failed(allowed.detail);
    }
    // Worked out only after CheckBoardSides and CheckModuleLimit have passed, so the casts to int
    // below see accepted sizes.
    const BoardGeometry board = BoardGeometryOf(params);
    const bool movie = FormatFor(params).source == SourceKind::Movie;
    const TextClip clip(
        o.text, QSize(static_cast<int>(board.boardWidth), static_cast<int>(board.boardHeight)),
        params.fps, movie);
    if (!clip.Status()) {
        return Failed(clip.Status().detail);
    }
    const QString note = clip.FontNote();
    // With --json the note goes into the "notes" array instead, so it does not mix plain text into
    // the JSON output.
    if (!note.isEmpty() && !o.json) {
        std::printf("note: %s\n", qPrintable(note));
        std::fflush(stdout);
    }

    Interruption interruption;
    RunWorkFolder work;
    if (!work.IsReady()) {
        return Failed(work.Error());
    }
    ConversionResult result;
    {
        TerminalProgress progress(QStringLiteral("writing   "));
        result = RunMadeFramesConversion(params, clip, work.Paths(), progress, interruption.Stop());
    }
    // Both conditions are needed: a signal that comes too late to stop the conversion leaves a
    // good outcome, and the finished output is then reported as a success.
    if (interruption.Signal() != 0 && !result.outcome) {
        return Failed(QStringLiteral("stopped by %1; the work files and the partial output were "
                                     "removed")
                          .arg(QLatin1String(interruption.SignalName())),
                      interruption.ExitCode());
    }
    if (!result.outcome) {
        return Failed(QStringLiteral("writing the text failed: ") + result.outcome.detail);
    }
    if (o.json) {
        QJsonObject object = ResultJson(params.outputPath, result);
        // The value is an array even when there is no note, so readers can loop over it without a
        // test.
        object.insert(QStringLiteral("notes"), note.isEmpty() ? QJsonArray() : QJsonArray{note});
        PrintJsonLine(object);
    } else {
        std::printf("%s\n", qPrintable(ConversionStatusLine(params.outputPath, result.outputKb)));
        if (result.thumbnailWritten) {
            std::printf("thumbnail: %s\n", qPrintable(result.thumbnailPath));
        } else {
            std::printf("no thumbnail: %s\n", qPrintable(result.thumbnailMissing));
        }
        if (movie) {
            std::printf("text: %d frames, %.1f s at %d fps, font %s %d px\n", clip.FrameCount(),
                        clip.Seconds(), params.fps, qPrintable(clip.FontFamily()),
                        clip.FontPixelSize());
        }
    }
    std::fflush(stdout);
    // Only a warning: the output was written, so the exit code stays kExitOk.
    if (!result.folderFlushError.isEmpty()) {
        Warn(QStringLiteral("%1; %2 is in place but may not survive a power loss")
                 .arg(result.folderFlushError, params.outputPath));
    }
    return kExitOk;
}
