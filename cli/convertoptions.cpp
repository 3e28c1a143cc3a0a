/*
 * Turns the arguments after the command name into a ConvertOptions, or stops at the first fault
 * with its message in error. --out-dir decides between two forms: a batch of sources going to one
 * folder, or one source and one output whose extension gives the format. Both branches fill the
 * same job and then share the steps after them: board values, crop, --qmc1. That order matters,
 * since a board may replace the batch formats and --qmc1 is tested against the format that
 * results.
 */
#include "cli/convertoptions.h"

#include "cli/boardoptions.h"
#include "cli/optionparser.h"
#include "cli/optionvalues.h"
#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "engine/queue/queueitem.h"

#include <QFileInfo>

#include <vector>

namespace {

constexpr int kMaxJobs = 64;

} // namespace

std::optional<ConvertOptions> ParseConvertOptions(const QStringList& args, QString& error) {
    static const std::vector<CliOption> kOptions =
        WithBoardValueOptions({{"crop", "X,Y,W,H"},
                               {"qmc1", nullptr},
                               {"json", nullptr},
                               {"no-thumbnail", nullptr},
                               {"board", "NAME"},
                               {"out-dir", "DIR"},
                               {"format", "FORMAT"},
                               {"still-format", "FORMAT"},
                               {"jobs", "N|auto"},
                               {"skip-bad", nullptr}});
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        error = parse.outcome.detail;
        return std::nullopt;
    }
    const CliArguments& given = parse.arguments;
    ConvertOptions o;
    ConvertParams& job = o.job;
    const QStringList positional = given.Positional();
    o.batch = given.IsSet("out-dir");
    // Outside a batch these four options would have nothing to act on, so they are refused instead
    // of being silently dropped.
    if (!o.batch) {
        for (const char* batchOnly : {"format", "still-format", "jobs", "skip-bad"}) {
            if (given.IsSet(batchOnly)) {
                error = QStringLiteral("--%1 needs --out-dir DIR").arg(QLatin1String(batchOnly));
                return std::nullopt;
            }
        }
    }
    if (o.batch) {
        if (positional.isEmpty()) {
            error = QStringLiteral("convert --out-dir takes one SOURCE or more");
            return std::nullopt;
        }
        // The batch form is chosen by the presence of --out-dir, so an empty value still gets here
        // and has to be refused.
        if (given.Value("out-dir").isEmpty()) {
            error = QStringLiteral("--out-dir needs a folder");
            return std::nullopt;
        }
        for (const QString& source : positional) {
            o.sources << QFileInfo(source).absoluteFilePath();
        }
        o.outDir = QFileInfo(given.Value("out-dir")).absoluteFilePath();
        // The starting movie format of a batch: --format replaces it below, and failing that a
        // board's own format does after ReadJobBoard.
        job.format = BoardFormat::Qmb2;
        if (given.IsSet("format")) {
            const std::optional<BoardFormat> movie = FormatOfKey(given.Value("format"));
            // An unknown key and a still picture's key are both refused: qia is a known format,
            // but not one for movies.
            if (!movie || IsStillFormat(*movie)) {
                error = QStringLiteral("--format wants qmb, qmc1, qma or qmd (got \"%1\")")
                            .arg(given.Value("format"));
                return std::nullopt;
            }
            job.format = *movie;
        }
        if (given.IsSet("still-format")) {
            const std::optional<BoardFormat> still = FormatOfKey(given.Value("still-format"));
            if (!still || !IsStillFormat(*still)) {
                error = QStringLiteral("--still-format wants qia or qib (got \"%1\")")
                            .arg(given.Value("still-format"));
                return std::nullopt;
            }
            o.stillFormat = *still;
        }
        if (given.IsSet("jobs")) {
            const std::optional<int> jobs = ParseJobs(given.Value("jobs"), error);
            if (!jobs) {
                return std::nullopt;
            }
            o.jobs = *jobs;
        }
        o.skipBad = given.IsSet("skip-bad");
    } else {
        if (positional.size() != 2) {
            error = QStringLiteral("convert takes one SOURCE and one OUTPUT, got %1")
                        .arg(positional.size());
            return std::nullopt;
        }
        job.sourcePath = QFileInfo(positional[0]).absoluteFilePath();
        job.outputPath = QFileInfo(positional[1]).absoluteFilePath();
        const BoardFormatInfo* format = FormatOfExtension(job.outputPath);
        if (!format) {
            error = QStringLiteral("the output's extension picks the format: .qmb, .qma or .qmd "
                                   "for movies, .qia or .qib for still pictures");
            return std::nullopt;
        }
        job.format = format->format;
    }
    std::optional<BoardProfile> board;
    // Whether a profile came back in board decides the two batch defaults below; a single job
    // keeps the format of its output's extension.
    if (const Outcome values = ReadJobBoard(given, job, &board); !values) {
        error = values.detail;
        return std::nullopt;
    }
    // A batch writes in the board's formats unless the options name others.
    if (board && o.batch && !given.IsSet("format")) {
        job.format = board->movieFormat;
    }
    if (board && o.batch && !given.IsSet("still-format")) {
        o.stillFormat = board->stillFormat;
    }
    if (given.IsSet("crop")) {
        // 0,0,64,32 splits into four parts and passes; 0,0,64 gives three and is refused before
        // any part is indexed. X and Y may be 0, while a width or height of 0 is refused.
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
        // Qmb2 becomes Qmc1 here, and a batch already set to Qmc1 passes unchanged. Other formats
        // are refused, for example --format qmd with --qmc1, or an output ending in .qma.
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

std::optional<int> ParseJobs(const QString& text, QString& error) {
    if (text == QLatin1String("auto")) {
        return 0;
    }
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // toInt clears ok for text that is no decimal number and for a number too large for an int. 0
    // is refused as a number because it is the result that stands for auto: 0 and 65 fail, 1 and
    // 64 pass.
    if (!ok || n < 1 || n > kMaxJobs) {
        error = QStringLiteral("--jobs wants 1 to %1 or auto (got \"%2\")").arg(kMaxJobs).arg(text);
        return std::nullopt;
    }
    return n;
}
