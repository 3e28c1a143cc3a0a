/*
 * Matches a command's arguments against a table of allowed options and keeps two ordered lists,
 * the options given and the positional arguments. ParseCliArguments fills a CliArguments and stops
 * at the first error, so callers check the outcome before they read the arguments. AsksForJson and
 * AsksForHelp scan the raw list without a table, so they give an answer even where the parse would
 * fail.
 */
#include "cli/optionparser.h"

#include <algorithm>

namespace {

const CliOption* FindOption(std::span<const CliOption> options, QStringView name) {
    const auto it = std::find_if(options.begin(), options.end(), [name](const CliOption& o) {
        return name == QLatin1String(o.name);
    });
    return it == options.end() ? nullptr : &*it;
}

bool IsOptionLike(const QString& arg) {
    return arg.size() > 1 && arg.front() == u'-';
}

} // namespace

bool CliArguments::IsSet(const char* name) const {
    return std::any_of(given_.begin(), given_.end(),
                       [name](const auto& g) { return g.first == QLatin1String(name); });
}

// An empty string can mean that the option is absent or that it was given as "--name="; IsSet
// tells the two apart.
QString CliArguments::Value(const char* name) const {
    const QStringList values = Values(name);
    return values.isEmpty() ? QString() : values.back();
}

QStringList CliArguments::Values(const char* name) const {
    QStringList values;
    for (const auto& [given, value] : given_) {
        if (given == QLatin1String(name)) {
            values << value;
        }
    }
    return values;
}

CliParse ParseCliArguments(const QStringList& args, std::span<const CliOption> options) {
    CliParse parse;
    CliArguments& out = parse.arguments;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || !IsOptionLike(arg)) {
            out.positional_ << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // For "--scale=2" the body is "scale=2", the '=' is at index 5, and the name looked up is
        // "scale".
        const QStringView body = QStringView(arg).mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = body.indexOf(u'=');
        const CliOption* option = FindOption(options, equals < 0 ? body : body.left(equals));
        if (!option) {
            parse.outcome = Outcome::Failure(QStringLiteral("unknown option %1").arg(arg));
            return parse;
        }
        // Stored under the table's name without dashes, so "-jobs 2" and "--jobs=2" are recorded
        // alike.
        const QString name = QLatin1String(option->name);
        const QString dashed = QStringLiteral("--") + name;
        if (!option->needs) {
            if (equals >= 0) {
                parse.outcome = Outcome::Failure(QStringLiteral("%1 takes no value").arg(dashed));
                return parse;
            }
            out.given_.emplace_back(name, QString());
            continue;
        }
        if (equals >= 0) {
            // Cut at the first '=' only: "--font=a=b" gives "a=b".
            out.given_.emplace_back(name, body.mid(equals + 1).toString());
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--font --json" makes "--json"
            // the font's value and sets no flag.
            out.given_.emplace_back(name, args[++i]);
        } else {
            parse.outcome = Outcome::Failure(
                QStringLiteral("%1 needs %2").arg(dashed, QLatin1String(option->needs)));
            return parse;
        }
    }
    parse.outcome = Outcome::Success();
    return parse;
}

bool AsksForJson(const QStringList& args) {
    for (const QString& arg : args) {
        if (arg == QLatin1String("--")) {
            return false;
        }
        if (arg == QLatin1String("--json")) {
            return true;
        }
    }
    return false;
}

bool AsksForHelp(const QStringList& args) {
    for (const QString& arg : args) {
        if (arg == QLatin1String("--")) {
            return false;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-help") ||
            arg == QLatin1String("-h")) {
            return true;
        }
    }
    return false;
}
