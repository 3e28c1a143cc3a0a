/*
 * Decodes one board file into PNG pictures in a folder. RunDecodeCommand checks the command line,
 * opens the file, prepares the folder and clears earlier pictures, and only then hands the bytes
 * to DecodeBoardFile with a sink that enlarges and writes the pictures it is given. Faults before
 * decoding end the command at once; those found while decoding or writing are collected and
 * printed afterwards, followed by a summary. The command succeeds only when the report is sound,
 * no write failed and at least one picture was counted.
 */
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/optionparser.h"
#include "engine/base/outcome.h"
#include "engine/base/toolpaths.h"
#include "engine/board/formattable.h"
#include "engine/readers/boardfilepixels.h"
#include "engine/readers/boardfilereader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kMaxScale = 64;

// The other members count only when outcome is a success; on a failure they keep their defaults.
// outcome stays first so that a failure can be returned as a one-element initializer.
struct DecodeOptions {
    Outcome outcome; // what is wrong with the command line
    QString filePath{};
    QString outputFolder{}; // ends with '/'
    int scale = 1;
};

DecodeOptions ParseDecodeOptions(const QStringList& args) {
    static constexpr CliOption kOptions[] = {{"scale", "a factor"}};
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        return {parse.outcome};
    }
    DecodeOptions options{Outcome::Success()};
    // Each --scale given is checked and the last in the list wins, so 2 followed by 3 enlarges 3
    // times, and 2 followed by 0 is refused. Without the option the loop does not run and scale
    // stays 1.
    for (const QString& scaleText : parse.arguments.Values("scale")) {
        bool ok = false;
        options.scale = scaleText.toInt(&ok);
        if (!ok || options.scale < 1 || options.scale > kMaxScale) {
            return {Outcome::Failure(
                QStringLiteral("--scale takes a whole factor from 1 to %1, not \"%2\"")
                    .arg(kMaxScale)
                    .arg(scaleText))};
        }
    }
    const QStringList& positional = parse.arguments.Positional();
    if (positional.size() != 2) {
        return {Outcome::Failure(QStringLiteral("decode takes one FILE and one OUTDIR"))};
    }
    options.filePath = positional[0];
    // cleanPath drops a trailing slash, so out and out/ both become out/ and a file name can be
    // appended directly.
    options.outputFolder = QDir::cleanPath(positional[1]) + u'/';
    return options;
}

// Removes the pictures an earlier decode left in `folder` (frame_NNNN.png, picture.png), so the
// folder holds only this decode's; nothing else there is touched.
Outcome RemoveEarlierPictures(const QString& folder) {
    // Four digits or more, as the sink pads numbers to four but lets longer ones grow:
    // frame_0007.png and frame_12345.png match, frame_12.png does not.
    static const QRegularExpression ownName(QStringLiteral("^(frame_[0-9]{4,}|picture)\\.png$"));
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ownName.match(entry.fileName()).hasMatch()) {
            continue;
        }
        QFile picture(entry.absoluteFilePath());
        if (!picture.remove()) {
            return Outcome::Failure(QStringLiteral("cannot remove the earlier %1: %2")
                                        .arg(entry.absoluteFilePath(), picture.errorString()));
        }
    }
    return Outcome::Success();
}

// What the pictures are, for the operator.
const char* HowDecoded(const BoardFormatInfo* format) {
    if (format == nullptr) {
        return "";
    }
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a format is added.
    switch (format->format) {
    case BoardFormat::Qma:
    case BoardFormat::Qmd:
        return "6-bit values shifted left by 2";
    case BoardFormat::Qia:
        return "RGB565 widened to 8 bits per channel";
    case BoardFormat::Qib:
        return "4:2:0 turned back into RGB";
    case BoardFormat::Qmb2:
    case BoardFormat::Qmc1:
        return "stream restored and decoded by ffmpeg";
    }
    return "";
}

} // namespace

int RunDecodeCommand(const QStringList& args) {
    const DecodeOptions options = ParseDecodeOptions(args);
    if (!options.outcome) {
        return UsageError(options.outcome.detail);
    }
    BoardFileBytes file;
    // Opened before the folder is touched, so an unreadable file leaves an earlier decode's
    // pictures in place.
    if (!file.Open(options.filePath)) {
        return Failed(
            QStringLiteral("cannot read %1: %2").arg(options.filePath, file.ErrorString()));
    }
    // made holds an error, so it is true when creation failed. A folder that already exists is no
    // error.
    std::error_code made;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(options.outputFolder).toStdString()), made);
    if (made || !QFileInfo(options.outputFolder).isDir()) {
        return Failed(QStringLiteral("cannot create the folder %1: %2")
                          .arg(options.outputFolder, made ? QString::fromLocal8Bit(made.message())
                                                          : QStringLiteral("it is not a folder")));
    }
    if (const Outcome removed = RemoveEarlierPictures(options.outputFolder); !removed) {
        return Failed(removed.detail);
    }
    const BoardFormatInfo* format = FindBoardFormat(file.Bytes());
    const bool still = format != nullptr && format->family == BoardFamily::Still;

    QStringList writeProblems;
    // Captures by reference, so what it uses must outlive the DecodeBoardFile call. Frame 7
    // becomes frame_0007.png, while a still file has the one name picture.png. False reports that
    // the picture was not written, with the reason added to writeProblems.
    const BoardPictureSink sink = [&](int frameNumber, const QImage& picture) {
        const QString name =
            still ? QStringLiteral("picture.png")
                  : QStringLiteral("frame_%1.png").arg(frameNumber, 4, 10, QLatin1Char('0'));
        const QImage shown = EnlargeNearest(picture, options.scale);
        if (shown.isNull()) {
            writeProblems.append(QStringLiteral("frame %1 is too large to enlarge %2 times")
                                     .arg(frameNumber)
                                     .arg(options.scale));
            return false;
        }
        // out is declared before writer because the writer keeps a pointer to it and must be
        // destroyed first.
        QFile out(options.outputFolder + name);
        QImageWriter writer(&out, "PNG");
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !writer.write(shown)) {
            // An error of the file itself is reported first; without one, the writer's own text
            // explains the failure.
            writeProblems.append(QStringLiteral("cannot write %1: %2")
                                     .arg(out.fileName(), out.error() != QFileDevice::NoError
                                                              ? out.errorString()
                                                              : writer.errorString()));
            return false;
        }
        return true;
    };
    const QString ffmpegPath = ResolveToolPathsForThisProgram().ffmpegPath;
    const BoardDecoding decoding = DecodeBoardFile(file.Bytes(), ffmpegPath, sink);

    for (const QString& note : decoding.report.notes) {
        std::printf("note: %s\n", qPrintable(note));
    }
    for (const QString& problem : decoding.report.problems + writeProblems) {
        std::fprintf(stderr, "problem: %s\n", qPrintable(problem));
    }
    QString how = QString::fromLatin1(HowDecoded(format));
    if (options.scale > 1) {
        how += QStringLiteral(", enlarged %1 times").arg(options.scale);
    }
    QString summary = QStringLiteral("wrote %1 picture%2 to %3")
                          .arg(decoding.pictures)
                          .arg(decoding.pictures == 1 ? "" : "s")
                          .arg(QDir::toNativeSeparators(options.outputFolder));
    if (!how.isEmpty()) {
        summary += QStringLiteral(" (%1)").arg(how);
    }
    std::printf("%s\n", qPrintable(summary));
    std::fflush(stdout);
    // A decode that reports no fault but yields no picture still counts as a failure.
    const bool sound = decoding.report.Sound() && writeProblems.isEmpty();
    return sound && decoding.pictures > 0 ? kExitOk : kExitFailed;
}
