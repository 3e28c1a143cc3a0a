#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "engine/base/toolpaths.h"
#include "engine/readers/boardfiledecodecheck.h"
#include "engine/readers/boardfilereader.h"

#include <algorithm>
#include <cstdio>

namespace {

void PrintLine(const QString& text) {
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
}

// Prints one file's report; true when the file is sound. With `ffmpegPath` every picture is
// also decoded and counted.
bool ReportFile(const QString& path, const QString& ffmpegPath) {
    PrintLine(QStringLiteral("file: ") + path);
    BoardFileBytes file;
    if (!file.Open(path)) {
        PrintLine(QStringLiteral("problem: cannot read the file: ") + file.ErrorString());
        return false;
    }
    BoardFileReport report;
    int pictures = -1;
    if (ffmpegPath.isEmpty()) {
        report = InspectBoardFile(file.Bytes());
    } else {
        BoardDecoding decoding = CheckBoardFileDecoding(file.Bytes(), ffmpegPath);
        report = std::move(decoding.report);
        pictures = decoding.pictures;
    }
    for (const BoardFileField& field : report.fields) {
        PrintLine(field.key + QStringLiteral(": ") + field.value);
    }
    if (pictures >= 0) {
        PrintLine(QStringLiteral("decoded pictures: %1").arg(pictures));
    }
    for (const QString& note : report.notes) {
        PrintLine(QStringLiteral("note: ") + note);
    }
    for (const QString& problem : report.problems) {
        PrintLine(QStringLiteral("problem: ") + problem);
    }
    if (report.Sound()) {
        PrintLine(QStringLiteral("ok"));
    }
    return report.Sound();
}

} // namespace

int RunInfoCommand(const QStringList& args) {
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        return RunHelpCommand({QStringLiteral("info")});
    }
    QStringList files;
    bool decode = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--decode")) {
            decode = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            files.clear();
            break;
        } else {
            files.append(a);
        }
    }
    if (files.isEmpty()) {
        std::fputs("usage: clipvane-cli info [--decode] FILE...\n", stderr);
        return kExitUsage;
    }
    const QString ffmpegPath = decode ? ResolveToolPathsForThisProgram().ffmpegPath : QString();
    bool allSound = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i > 0) {
            PrintLine({});
        }
        allSound = ReportFile(files[i], ffmpegPath) && allSound;
    }
    std::fflush(stdout);
    return allSound ? kExitOk : kExitFailed;
}
