/*
 * Reports on board files, one after another, as text lines or as one JSON object per file. For
 * each path ReportFile gets a report from ReportOf, which inspects the bytes or, given an ffmpeg
 * path, checks their decoding too, and then prints it. The results are joined into one exit code,
 * which is good only when every file is sound.
 */
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/jsonoutput.h"
#include "cli/optionparser.h"
#include "engine/base/toolpaths.h"
#include "engine/readers/boardfiledecodecheck.h"
#include "engine/readers/boardfilereader.h"

#include <cstdio>

namespace {

void PrintLine(const QString& text) {
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
}

// The report of one file; a file that cannot be read is one problem. With `ffmpegPath` every
// picture is also decoded and `pictures` counts them (else it is -1).
BoardFileReport ReportOf(const QString& path, const QString& ffmpegPath, int& pictures) {
    // Set first, so the returns without decoding leave -1, which the caller tells apart from 0
    // decoded pictures.
    pictures = -1;
    BoardFileBytes file;
    if (!file.Open(path)) {
        BoardFileReport report;
        report.Problem(QStringLiteral("cannot read the file: ") + file.ErrorString());
        return report;
    }
    if (ffmpegPath.isEmpty()) {
        return InspectBoardFile(file.Bytes());
    }
    BoardDecoding decoding = CheckBoardFileDecoding(file.Bytes(), ffmpegPath);
    pictures = decoding.pictures;
    // The report is a member of a local object, which a plain return would copy; std::move avoids
    // that.
    return std::move(decoding.report);
}

// Prints one file's report, as lines or as one JSON object; true when the file is sound.
bool ReportFile(const QString& path, const QString& ffmpegPath, bool json) {
    int pictures = -1;
    const BoardFileReport report = ReportOf(path, ffmpegPath, pictures);
    if (json) {
        QJsonObject object = BoardFileReportJson(path, report);
        // 0 is printed as well: it says that decoding was tried and gave no picture.
        if (pictures >= 0) {
            object.insert(QStringLiteral("decoded-pictures"), pictures);
        }
        PrintJsonLine(object);
        return report.Sound();
    }
    PrintLine(QStringLiteral("file: ") + path);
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
    static constexpr CliOption kOptions[] = {{"json", nullptr}, {"decode", nullptr}};
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        return UsageError(parse.outcome.detail);
    }
    const bool json = parse.arguments.IsSet("json");
    const bool decode = parse.arguments.IsSet("decode");
    const QStringList& files = parse.arguments.Positional();
    if (files.isEmpty()) {
        return UsageError(QStringLiteral("info takes one FILE or more"));
    }
    // An empty path is how ReportOf is told not to decode.
    const QString ffmpegPath = decode ? ResolveToolPathsForThisProgram().ffmpegPath : QString();
    bool allSound = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (i > 0 && !json) {
            PrintLine({});
        }
        // ReportFile stands first so that it runs for every file: with allSound in front, && would
        // skip the files after the first unsound one.
        allSound = ReportFile(files[i], ffmpegPath, json) && allSound;
    }
    std::fflush(stdout);
    return allSound ? kExitOk : kExitFailed;
}
