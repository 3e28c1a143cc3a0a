#pragma once

#include "engine/base/outcome.h"

#include <QString>
#include <QStringList>

#include <span>
#include <utility>
#include <vector>

// The one grammar of clipvane-cli's command options: "--name" for a flag, "--name VALUE" or
// "--name=VALUE" for a valued option (a single dash does as well: "-name"); "--" ends the
// options. Any other argument that begins with '-' (but "-" alone) is an unknown option; the
// rest are the positional arguments, in order.

struct CliOption {
    const char* name;  // without its dashes: "module-size"
    const char* needs; // what a valued option takes, for "--scale needs a factor"; nullptr: a flag
};

struct CliParse;

class CliArguments {
public:
    bool IsSet(const char* name) const;
    QString Value(const char* name) const;      // the last one given; empty when none was
    QStringList Values(const char* name) const; // each given, in order
    const QStringList& Positional() const { return positional_; }

private:
    friend CliParse ParseCliArguments(const QStringList&, std::span<const CliOption>);
    std::vector<std::pair<QString, QString>> given_; // name, value ("" for a flag)
    QStringList positional_;
};

struct CliParse {
    Outcome outcome; // the detail says what is wrong: "unknown option --brief"
    CliArguments arguments;
};

// Reads a command's arguments (after its name) against its options.
CliParse ParseCliArguments(const QStringList& args, std::span<const CliOption> options);

// Whether `args` ask for help ("--help", "-help" or "-h" before any "--").
bool AsksForHelp(const QStringList& args);
// True when `args` hold the switch --json before any "--".
bool AsksForJson(const QStringList& args);
