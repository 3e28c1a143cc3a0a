/*
 * Turns the options that describe a board into fields of a ConvertParams and returns the first
 * refusal as text naming the option. ReadJobBoard is the widest entry: it loads the board named by
 * --board, applies its profile to the job, then hands the same job to ReadBoardValueOptions, which
 * runs ReadGeometry and then ReadCorrection. That order is what lets an explicit option win over
 * the profile. Values are parsed straight into the job and range-checked afterwards, so a job that
 * comes back with a failure may be half changed and must not be used.
 */
#include "cli/boardoptions.h"

#include "cli/optionvalues.h"
#include "engine/board/boardprofilefile.h"
#include "engine/board/jobcheck.h"
#include "texts/boardstore.h"
#include "texts/settings.h"

#include <array>

namespace {

constexpr CliOption kOptions[] = {
    {"modules", "AxD"},      {"module-size", "WxH"}, {"fps", "N"},       {"filter", "LEVEL"},
    {"gamma", "G or R,G,B"}, {"brightness", "PCT"},  {"white", "R,G,B"}, {"no-correction", nullptr},
};

// "A,B,C" as three values of `Parse`.
template <typename T, typename Parse>
bool ParseThree(const QString& text, Parse parse, std::array<T, 3>& out) {
    // The split keeps empty parts, so "1,,3" has three parts and the empty one is left to `parse`,
    // while "1,2" skips the loop and fails on the count. Results gather in `values`, so `out`
    // keeps its old content on failure.
    const QStringList parts = text.split(u',');
    std::array<T, 3> values{};
    for (int i = 0; i < 3 && parts.size() == 3; ++i) {
        if (!parse(parts[i].trimmed(), values[i])) {
            return false;
        }
    }
    if (parts.size() != 3) {
        return false;
    }
    out = values;
    return true;
}

// Reads with a point as the decimal sign and refuses commas, so "1.8,2.0,2.2" is not one number;
// ReadCorrection relies on this to tell the two --gamma forms apart. `value` is written only on
// success.
bool ParseNumber(const QString& text, double& value) {
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (ok) {
        value = n;
    }
    return ok;
}

Outcome Wrong(const QString& text) {
    return Outcome::Failure(text);
}

// A refusal of CheckJob's for an option's values, as "--option: <detail>".
Outcome Refused(const char* option, Outcome checked) {
    // A success passes through unchanged, so the callers can wrap a check without testing it
    // first.
    if (!checked) {
        checked.detail = QLatin1String(option) + QStringLiteral(": ") + checked.detail;
    }
    return checked;
}

Outcome ReadGeometry(const CliArguments& given, ConvertParams& job) {
    if (given.IsSet("modules")) {
        if (!ParsePair(given.Value("modules"), ParseInt, job.modulesAcross, job.modulesDown)) {
            return Wrong(QStringLiteral("--modules wants ACROSSxDOWN, two whole numbers (got "
                                        "\"%1\")")
                             .arg(given.Value("modules")));
        }
        if (Outcome r = Refused("--modules", CheckModules(job.modulesAcross, job.modulesDown));
            !r) {
            return r;
        }
    }
    if (given.IsSet("module-size")) {
        if (!ParsePair(given.Value("module-size"), ParseUnsigned, job.moduleWidth,
                       job.moduleHeight)) {
            return Wrong(QStringLiteral("--module-size wants WIDTHxHEIGHT in pixels, two whole "
                                        "numbers (got \"%1\")")
                             .arg(given.Value("module-size")));
        }
        if (Outcome r =
                Refused("--module-size", CheckModuleSize(job.moduleWidth, job.moduleHeight));
            !r) {
            return r;
        }
    }
    if (given.IsSet("fps")) {
        if (!ParseInt(given.Value("fps"), job.fps)) {
            return Wrong(QStringLiteral("--fps wants frames per second, a whole number (got "
                                        "\"%1\")")
                             .arg(given.Value("fps")));
        }
        if (Outcome r = Refused("--fps", CheckFps(job.fps)); !r) {
            return r;
        }
    }
    if (given.IsSet("filter")) {
        if (!ParseInt(given.Value("filter"), job.filter.level)) {
            return Wrong(QStringLiteral("--filter wants a level, a whole number (got \"%1\")")
                             .arg(given.Value("filter")));
        }
        // Giving a level switches the filter on whatever the job held before, even for level 0.
        job.filter.enabled = true;
        if (Outcome r = Refused("--filter", CheckFilterLevel(job.filter.level)); !r) {
            return r;
        }
    }
    return Outcome::Success();
}

Outcome ReadCorrection(const CliArguments& given, ColourCorrection& c) {
    const bool any = given.IsSet("gamma") || given.IsSet("brightness") || given.IsSet("white");
    // Tested before anything is written, so a contradictory command line leaves `c` as it was.
    if (any && given.IsSet("no-correction")) {
        return Wrong(QStringLiteral("--no-correction cannot go with --gamma, --brightness or "
                                    "--white"));
    }
    if (given.IsSet("no-correction")) {
        // Only the switch is cleared; gamma, brightness and white keep the values they had, for
        // instance from a board's profile.
        c.enabled = false;
        return Outcome::Success();
    }
    if (given.IsSet("gamma")) {
        const QString text = given.Value("gamma");
        double one = 0;
        // The single number is tried first: "2.2" becomes {2.2, 2.2, 2.2}, while "1.8,2.0,2.2"
        // fails here and goes to ParseThree.
        if (ParseNumber(text, one)) {
            c.gamma = {one, one, one};
        } else if (!ParseThree(text, ParseNumber, c.gamma)) {
            return Wrong(QStringLiteral("--gamma wants one number or three (red,green,blue), "
                                        "each %1 to %2 (got \"%3\")")
                             .arg(kGammaMin, 0, 'f', 1)
                             .arg(kGammaMax, 0, 'f', 1)
                             .arg(text));
        }
    }
    if (given.IsSet("brightness") && !ParseInt(given.Value("brightness"), c.brightness)) {
        return Wrong(QStringLiteral("--brightness wants a percentage, a whole number (got \"%1\")")
                         .arg(given.Value("brightness")));
    }
    if (given.IsSet("white") && !ParseThree(given.Value("white"), ParseInt, c.white)) {
        return Wrong(QStringLiteral("--white wants three gains in percent (red,green,blue), "
                                    "whole numbers (got \"%1\")")
                         .arg(given.Value("white")));
    }
    if (any) {
        c.enabled = true;
        // The list runs all three checks before the loop starts, and the first failure in this
        // order is returned. Values that were not given are checked too, so --white alone can be
        // refused under "--gamma" when the gamma already in `c` is out of range.
        for (const Outcome& part : {Refused("--gamma", CheckGamma(c.gamma)),
                                    Refused("--brightness", CheckBrightness(c.brightness)),
                                    Refused("--white", CheckWhite(c.white))}) {
            if (!part) {
                return part;
            }
        }
    }
    return Outcome::Success();
}

} // namespace

std::span<const CliOption> BoardValueOptions() {
    return kOptions;
}

// The command's own entries keep their order and come first; duplicates are not looked for.
std::vector<CliOption> WithBoardValueOptions(std::vector<CliOption> own) {
    own.insert(own.end(), std::begin(kOptions), std::end(kOptions));
    return own;
}

Outcome ReadBoardValueOptions(const CliArguments& given, ConvertParams& job) {
    if (Outcome geometry = ReadGeometry(given, job); !geometry) {
        return geometry;
    }
    return ReadCorrection(given, job.correction);
}

BoardLookup LoadChosenBoard(const QString& value) {
    // The ending alone decides, so "Wall.JSON" is taken as a file path and a stored board of that
    // name cannot be reached from here.
    if (value.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
        return LoadBoardProfileFile(value);
    }
    return ReadBoard(*OpenClipvaneSettings(), value);
}

Outcome ReadJobBoard(const CliArguments& given, ConvertParams& job,
                     std::optional<BoardProfile>* chosen) {
    // A board's values first; the options given with it override them.
    if (given.IsSet("board")) {
        const BoardLookup board = LoadChosenBoard(given.Value("board"));
        if (!board.outcome) {
            return Outcome::Failure(QStringLiteral("--board: ") + board.outcome.detail);
        }
        // Reached only once the board has loaded, so a failed lookup changes neither the job nor
        // `chosen`. `chosen` gets the profile as loaded, without the overrides read below, and
        // stays set even if one of those is then refused.
        ApplyBoardProfile(board.profile, job);
        if (chosen) {
            *chosen = board.profile;
        }
    }
    return ReadBoardValueOptions(given, job);
}
