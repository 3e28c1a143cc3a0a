#include "cli/convertoptions.h"

#include "cli/boardoptions.h"
#include "cli/optionparser.h"
#include "cli/optionvalues.h"
#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"

#include <QFileInfo>

#include <vector>

std::optional<ConvertOptions> ParseConvertOptions(const QStringList& args, QString& error) {
    static const std::vector<CliOption> kOptions = [] {
        std::vector<CliOption> options{{"crop", "X,Y,W,H"},
                                       {"qmc1", nullptr},
                                       {"json", nullptr},
                                       {"no-thumbnail", nullptr},
                                       {"board", "NAME"}};
        const std::span<const CliOption> board = BoardValueOptions();
        options.insert(options.end(), board.begin(), board.end());
        return options;
    }();
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        error = parse.outcome.detail;
        return std::nullopt;
    }
    const CliArguments& given = parse.arguments;
    ConvertOptions o;
    ConvertParams& job = o.job;
    const QStringList positional = given.Positional();
    if (positional.size() != 2) {
        error = QStringLiteral("convert takes one SOURCE and one OUTPUT, got %1")
                    .arg(positional.size());
        return std::nullopt;
    }
    job.sourcePath = QFileInfo(positional[0]).absoluteFilePath();
    job.outputPath = QFileInfo(positional[1]).absoluteFilePath();
    const BoardFormatInfo* format = FormatOfExtension(job.outputPath);
    if (!format) {
        error = QStringLiteral("the output's extension picks the format: .qmb, .qma or .qmd for "
                               "movies, .qia or .qib for still pictures");
        return std::nullopt;
    }
    job.format = format->format;
    // A board's values first; the options given with it override them.
    if (given.IsSet("board")) {
        const BoardLookup board = LoadChosenBoard(given.Value("board"));
        if (!board.outcome) {
            error = QStringLiteral("--board: ") + board.outcome.detail;
            return std::nullopt;
        }
        ApplyBoardProfile(board.profile, job);
    }
    if (const Outcome values = ReadBoardValueOptions(given, job); !values) {
        error = values.detail;
        return std::nullopt;
    }
    if (given.IsSet("crop")) {
        const QStringList parts = given.Value("crop").split(u',');
        CropRect& c = job.crop;
        if (parts.size() != 4 || !ParseUnsigned(parts[0], c.x) || !ParseUnsigned(parts[1], c.y) ||
            !ParseUnsigned(parts[2], c.width) || !ParseUnsigned(parts[3], c.height) ||
            c.width < 1 || c.height < 1) {
            error = QStringLiteral("--crop wants X,Y,W,H in preview pixels, W and H at least 1 "
                                   "(got \"%1\")")
                        .arg(given.Value("crop"));
            return std::nullopt;
        }
        o.wholePreview = false; // checked against the preview once the source is loaded
    }
    if (given.IsSet("qmc1")) {
        if (job.format != BoardFormat::Qmb2 && job.format != BoardFormat::Qmc1) {
            error = QStringLiteral("--qmc1 applies to .qmb output only");
            return std::nullopt;
        }
        job.format = BoardFormat::Qmc1;
    }
    o.json = given.IsSet("json");
    o.thumbnail = !given.IsSet("no-thumbnail");
    return o;
}
