/*
 * Walks the arguments once; the first bad one ends the walk, and `split` keeps what was gathered
 * before it.
 */
#include "cli/optionsplit.h"

bool SplitOptionArguments(const QStringList& args, const QString& name, const QString& missingValue,
                          OptionSplit& split, QString& error) {
    const QString joined = name + u'=';
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == name) {
            if (i + 1 == args.size()) {
                error = missingValue;
                return false;
            }
            // The next argument is taken as the value even if it starts with "--".
            split.values.append(args[++i]);
        } else if (a.startsWith(joined)) {
            // "--name=" gives an empty value, not an error.
            split.values.append(a.mid(joined.size()));
        } else if (a.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            split.positional.append(a);
        }
    }
    return true;
}
