/*
 * Runs the `board` command, which lists, shows, saves, removes, exports and imports named board
 * profiles kept in the program's settings. The entry function at the end matches the first
 * argument against a table and hands the rest to that action's function. Each action first passes
 * its arguments through one shared reader, which prints any usage error itself, then opens the
 * settings and works on them. Wrong arguments end as usage errors, while a profile that cannot be
 * read, stored or removed ends through Failed.
 */
#include "cli/boardoptions.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/jsonoutput.h"
#include "cli/optionparser.h"
#include "engine/board/boardprofilefile.h"
#include "texts/boardstore.h"
#include "texts/settings.h"

#include <QDir>

#include <cstdio>
#include <vector>

namespace {

// Converts to UTF-8 explicitly, so names outside ASCII do not depend on the locale. The temporary
// byte array lives until printf has returned.
void PrintLine(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
}

// Takes any indexable value with at least three elements and joins them without spaces: 100, 95
// and 90 become "100,95,90".
QString Triple(const auto& values) {
    return QStringLiteral("%1,%2,%3").arg(values[0]).arg(values[1]).arg(values[2]);
}

QString GammaText(const ColourCorrection& c) {
    return c.gamma[0] == c.gamma[1] && c.gamma[1] == c.gamma[2] ? QString::number(c.gamma[0])
                                                                : Triple(c.gamma);
}

// `show`'s text form: one "key: value" line each, the keys those of the options.
void PrintBoard(const BoardProfile& p) {
    const ColourCorrection& c = p.correction;
    PrintLine(QStringLiteral("name: ") + p.name);
    PrintLine(QStringLiteral("modules: %1x%2").arg(p.modulesAcross).arg(p.modulesDown));
    PrintLine(QStringLiteral("module-size: %1x%2").arg(p.moduleWidth).arg(p.moduleHeight));
    PrintLine(QStringLiteral("movie: ") + BoardFormatName(p.movieFormat));
    PrintLine(QStringLiteral("still: ") + BoardFormatName(p.stillFormat));
    PrintLine(QStringLiteral("fps: %1").arg(p.fps));
    PrintLine(QStringLiteral("filter: ") +
              (p.filter.enabled ? QString::number(p.filter.level) : QStringLiteral("off")));
    PrintLine(QStringLiteral("correction: ") +
              (c.enabled ? QStringLiteral("on") : QStringLiteral("off")));
    // Gamma, brightness and white are printed even when the correction is off, so the stored
    // values stay visible; BoardSummary leaves them out in that case.
    PrintLine(QStringLiteral("gamma: ") + GammaText(c));
    PrintLine(QStringLiteral("brightness: %1").arg(c.brightness));
    PrintLine(QStringLiteral("white: ") + Triple(c.white));
}

// `list`'s line of one board.
QString BoardSummary(const BoardProfile& p) {
    const ColourCorrection& c = p.correction;
    QString line = QStringLiteral("%1: %2x%3 modules of %4x%5, %6 and %7, %8 fps")
                       .arg(p.name)
                       .arg(p.modulesAcross)
                       .arg(p.modulesDown)
                       .arg(p.moduleWidth)
                       .arg(p.moduleHeight)
                       .arg(BoardFormatName(p.movieFormat), BoardFormatName(p.stillFormat))
                       .arg(p.fps);
    // Filter and correction appear only when enabled, so a plain board's line ends at its frame
    // rate. With correction on, the tail reads like ", gamma 2.2, brightness 80 %, white
    // 100,95,90".
    if (p.filter.enabled) {
        line += QStringLiteral(", filter %1").arg(p.filter.level);
    }
    if (c.enabled) {
        line += QStringLiteral(", gamma %1, brightness %2 %, white %3")
                    .arg(GammaText(c))
                    .arg(c.brightness)
                    .arg(Triple(c.white));
    }
    return line;
}

// The arguments after the action, read against `options`; `positional` of them wanted.
struct ActionArguments {
    // False by default, so returning {} means failure; the reason has been printed by then.
    bool ok = false;
    CliArguments given;
};

// Checks the options first and then the exact number of positionals, so a caller that sees `ok`
// may index Positional() up to that number without a test. `wants` completes the message, as in
// "board show takes one NAME". On failure the callers only have to return kExitUsage.
ActionArguments ReadAction(const QString& action, const QStringList& args,
                           std::span<const CliOption> options, qsizetype positional,
                           const char* wants) {
    CliParse parse = ParseCliArguments(args, options);
    if (!parse.outcome) {
        UsageError(parse.outcome.detail);
        return {};
    }
    if (parse.arguments.Positional().size() != positional) {
        UsageError(QStringLiteral("board %1 takes %2").arg(action, QLatin1String(wants)));
        return {};
    }
    return {true, parse.arguments};
}

// One unreadable board does not end the list. Its error sets the exit code, which later readable
// boards do not reset, so the command reports a failure even though the rest was printed.
int List(const QStringList& args) {
    static constexpr CliOption kOptions[] = {{"json", nullptr}};
    const ActionArguments a = ReadAction(QStringLiteral("list"), args, kOptions, 0, "no NAME");
    if (!a.ok) {
        return kExitUsage;
    }
    const auto store = OpenClipvaneSettings();
    int exit = kExitOk;
    for (const QString& name : BoardNames(*store)) {
        const BoardLookup board = ReadBoard(*store, name);
        if (!board.outcome) {
            exit = Failed(board.outcome.detail); // the others are listed still
        } else if (a.given.IsSet("json")) {
            // One object per board and no enclosing array, so the output can be read line by line.
            PrintJsonLine(BoardProfileJson(board.profile));
        } else {
            PrintLine(BoardSummary(board.profile));
        }
    }
    return exit;
}

int Show(const QStringList& args) {
    static constexpr CliOption kOptions[] = {{"json", nullptr}};
    const ActionArguments a = ReadAction(QStringLiteral("show"), args, kOptions, 1, "one NAME");
    if (!a.ok) {
        return kExitUsage;
    }
    // The opened settings are a temporary that lasts until the end of this statement; the board is
    // used from the lookup's result afterwards.
    const BoardLookup board = ReadBoard(*OpenClipvaneSettings(), a.given.Positional()[0]);
    if (!board.outcome) {
        return Failed(board.outcome.detail);
    }
    if (a.given.IsSet("json")) {
        PrintJsonLine(BoardProfileJson(board.profile));
    } else {
        PrintBoard(board.profile);
    }
    return kExitOk;
}

// save's options, which hold every other action's but --json.
const std::vector<CliOption>& SaveOptions() {
    // Built at the first call and shared from then on. RunBoardCommand takes a copy before adding
    // to it, so this list stays as save needs it.
    static const std::vector<CliOption> options = WithBoardValueOptions({{"movie", "FORMAT"},
                                                                         {"still", "FORMAT"},
                                                                         {"qmc1", nullptr},
                                                                         {"qib", nullptr},
                                                                         {"replace", nullptr}});
    return options;
}

// Everything the user typed is checked before the settings are opened, so a usage error leaves the
// stored boards untouched. The board values are gathered in a ConvertParams, as for a conversion,
// and then turned into a profile together with the name and the two formats.
int Save(const QStringList& args) {
    const ActionArguments a =
        ReadAction(QStringLiteral("save"), args, SaveOptions(), 1, "one NAME");
    if (!a.ok) {
        return kExitUsage;
    }
    const CliArguments& given = a.given;
    ConvertParams job;
    if (const Outcome values = ReadBoardValueOptions(given, job); !values) {
        return UsageError(values.detail);
    }
    // A fresh profile supplies the formats used when no option names one.
    BoardProfile defaults;
    BoardFormat movie = defaults.movieFormat;
    BoardFormat still = defaults.stillFormat;
    // --qmc1 and --movie both set the movie format, so giving the two together is refused instead
    // of letting one win; --qib and --still are handled alike.
    if (given.IsSet("qmc1") && given.IsSet("movie")) {
        return UsageError(QStringLiteral("--qmc1 and --movie cannot go together"));
    }
    if (given.IsSet("qib") && given.IsSet("still")) {
        return UsageError(QStringLiteral("--qib and --still cannot go together"));
    }
    if (given.IsSet("movie")) {
        const auto named = MovieFormatNamed(given.Value("movie"));
        // An unknown name is an error that quotes what was typed; it does not fall back to the
        // default format.
        if (!named) {
            return UsageError(QStringLiteral("--movie wants QMB2, QMC1, QMA or QMD (got \"%1\")")
                                  .arg(given.Value("movie")));
        }
        movie = *named;
    }
    if (given.IsSet("still")) {
        const auto named = StillFormatNamed(given.Value("still"));
        if (!named) {
            return UsageError(
                QStringLiteral("--still wants QIA or QIB (got \"%1\")").arg(given.Value("still")));
        }
        still = *named;
    }
    // These lines cannot override a --movie or --still value, as those pairs were refused above.
    // For example, --qmc1 with --still QIB gives Qmc1 and Qib, and with none of the four options
    // both defaults stay.
    movie = given.IsSet("qmc1") ? BoardFormat::Qmc1 : movie;
    still = given.IsSet("qib") ? BoardFormat::Qib : still;
    const BoardProfile board = BoardProfileOf(given.Positional()[0], job, movie, still);
    // The name is checked here so that a bad one counts as a usage error and not as a failure to
    // store.
    if (const Outcome named = CheckBoardName(board.name); !named) {
        return UsageError(named.detail);
    }
    if (const Outcome stored = StoreBoard(*OpenClipvaneSettings(), board, given.IsSet("replace"));
        !stored) {
        return Failed(stored.detail + (given.IsSet("replace") ? QString()
                                                              : QStringLiteral(" (--replace "
                                                                               "replaces it)")));
    }
    PrintLine(QStringLiteral("saved: ") + BoardSummary(board));
    return kExitOk;
}

int Remove(const QStringList& args) {
    // No options are passed, so even --json is refused here.
    const ActionArguments a = ReadAction(QStringLiteral("remove"), args, {}, 1, "one NAME");
    if (!a.ok) {
        return kExitUsage;
    }
    const QString name = a.given.Positional()[0];
    if (const Outcome removed = RemoveBoard(*OpenClipvaneSettings(), name); !removed) {
        return Failed(removed.detail);
    }
    PrintLine(QStringLiteral("removed: ") + name);
    return kExitOk;
}

int Export(const QStringList& args) {
    const ActionArguments a =
        ReadAction(QStringLiteral("export"), args, {}, 2, "one NAME and one FILE");
    if (!a.ok) {
        return kExitUsage;
    }
    // The board is read before the file is touched, so an unknown name leaves an existing file as
    // it was.
    const BoardLookup board = ReadBoard(*OpenClipvaneSettings(), a.given.Positional()[0]);
    if (!board.outcome) {
        return Failed(board.outcome.detail);
    }
    // A relative FILE is taken from the current folder, and the message below then shows the full
    // path; an absolute one stays as given.
    const QString path = QDir::current().absoluteFilePath(a.given.Positional()[1]);
    if (const Outcome saved = SaveBoardProfileFile(board.profile, path); !saved) {
        return Failed(saved.detail);
    }
    PrintLine(QStringLiteral("exported: %1 to %2").arg(board.profile.name, path));
    return kExitOk;
}

// The board's name comes from the profile in the file, not from the command line. The file is
// loaded before the settings are opened, so one that cannot be read changes nothing.
int Import(const QStringList& args) {
    static constexpr CliOption kOptions[] = {{"replace", nullptr}};
    const ActionArguments a = ReadAction(QStringLiteral("import"), args, kOptions, 1, "one FILE");
    if (!a.ok) {
        return kExitUsage;
    }
    const BoardLookup board = LoadBoardProfileFile(a.given.Positional()[0]);
    if (!board.outcome) {
        return Failed(board.outcome.detail);
    }
    // Kept in a variable because it decides both whether a stored board may be overwritten and
    // whether the error mentions --replace.
    const bool replace = a.given.IsSet("replace");
    if (const Outcome stored = StoreBoard(*OpenClipvaneSettings(), board.profile, replace);
        !stored) {
        return Failed(stored.detail +
                      (replace ? QString() : QStringLiteral(" (--replace replaces it)")));
    }
    PrintLine(QStringLiteral("imported: ") + BoardSummary(board.profile));
    return kExitOk;
}

} // namespace

int RunBoardCommand(const QStringList& args) {
    // The table pairs each action's name with its function. A new action needs an entry here, its
    // name in both messages at the end, and its options in SaveOptions, since the check for
    // unknown options below relies on that list.
    static constexpr struct {
        const char* name;
        int (*run)(const QStringList&);
    } kActions[] = {{"list", &List},     {"show", &Show},     {"save", &Save},
                    {"remove", &Remove}, {"export", &Export}, {"import", &Import}};
    // value(0) gives an empty string when there are no arguments, which matches no action and
    // leads to the first of the two messages below.
    const QString action = args.value(0);
    for (const auto& a : kActions) {
        if (action == QLatin1String(a.name)) {
            // The action's own name is cut off, so the first positional an action sees is its NAME
            // or FILE.
            return a.run(args.mid(1));
        }
    }
    // An option no action knows is named before the action.
    std::vector<CliOption> any = SaveOptions();
    // Completes the list of options that some action takes. `board --json list` therefore passes
    // the parse and is told there is no board action "--json", while an option unknown to them all
    // is reported as such.
    any.push_back({"json", nullptr});
    if (const CliParse parse = ParseCliArguments(args, any); !parse.outcome) {
        return UsageError(parse.outcome.detail);
    }
    return UsageError(action.isEmpty()
                          ? QStringLiteral("board takes list, show, save, remove, export or import")
                          : QStringLiteral("no board action \"%1\"; board takes list, show, save, "
                                           "remove, export or import")
                                .arg(action));
}
