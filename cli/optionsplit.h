#pragma once

#include <QString>
#include <QStringList>

// A command's arguments split into its positional ones and the values given to its one valued
// option ("--name VALUE" or "--name=VALUE"), in order. False, with `error` set, for another
// "--" argument or the option without its value (`missingValue` then says what it needs).
struct OptionSplit {
    QStringList positional;
    QStringList values;
};
bool SplitOptionArguments(const QStringList& args, const QString& name, const QString& missingValue,
                          OptionSplit& split, QString& error);
