/*
 * Checks the command-line parser directly, without starting the program. Tables of argument lists
 * go through ParseCliArguments with one small option table, and the tests compare either the
 * arguments it read or the exact text of its refusal. The outcome has to be looked at first: the
 * arguments are compared only after it is good, the detail only after it is bad. AsksForHelp is
 * tested on the raw arguments alone, since it needs no option table.
 */
#include "cli/optionparser.h"

#include <gtest/gtest.h>

namespace {

// A null second member makes the option a flag that takes no value; otherwise it is the text that
// completes "--scale needs a factor".
constexpr CliOption kOptions[] = {{"json", nullptr}, {"scale", "a factor"}, {"module-size", "WxH"}};

TEST(CliOptionParser, ReadsFlagsValuesAndPositionalArgumentsInOneGrammar) {
    const struct {
        QStringList args;
        QStringList positional;
        bool json;
        QStringList scales;
    } cases[] = {
        {{"a", "b"}, {"a", "b"}, false, {}},
        {{"a", "--json", "b"}, {"a", "b"}, true, {}},
        {{"-json", "a"}, {"a"}, true, {}}, // a single dash names the option too
        {{"--scale", "2", "a"}, {"a"}, false, {"2"}},
        {{"a", "--scale=3"}, {"a"}, false, {"3"}},
        {{"--scale", "2", "--scale=4"}, {}, false, {"2", "4"}}, // each, in order
        {{"--scale", "-5"}, {}, false, {"-5"}},                 // a value may begin with '-'
        {{"--scale="}, {}, false, {""}},
        {{"-", "a"}, {"-", "a"}, false, {}},
        {{"a", "--", "--json", "-x"}, {"a", "--json", "-x"}, false, {}}, // "--" ends options
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        const CliParse parse = ParseCliArguments(c.args, kOptions);
        ASSERT_TRUE(parse.outcome) << qPrintable(parse.outcome.detail);
        EXPECT_EQ(parse.arguments.Positional(), c.positional);
        EXPECT_EQ(parse.arguments.IsSet("json"), c.json);
        EXPECT_EQ(parse.arguments.Values("scale"), c.scales);
        // Value gives the last of several: "--scale 2 --scale=4" reads as "4", while Values keeps
        // both. "--scale=" has an empty value, just as an absent option does, so only IsSet tells
        // the two apart.
        EXPECT_EQ(parse.arguments.Value("scale"), c.scales.isEmpty() ? QString() : c.scales.back());
        EXPECT_EQ(parse.arguments.IsSet("scale"), !c.scales.isEmpty());
    }
}

// An unknown option is quoted as typed, with its dashes and any "=1"; a known one is named with
// two dashes even when it was typed with one, as "-module-size" shows.
TEST(CliOptionParser, WrongOptionsSayWhichAndWhy) {
    const struct {
        QStringList args;
        const char* detail;
    } cases[] = {
        {{"a", "--brief"}, "unknown option --brief"},  {{"-x"}, "unknown option -x"},
        {{"--jso"}, "unknown option --jso"}, // no abbreviations
        {{"--brief=1"}, "unknown option --brief=1"},   {{"a", "--scale"}, "--scale needs a factor"},
        {{"-module-size"}, "--module-size needs WxH"}, {{"--json=yes"}, "--json takes no value"},
    };
    for (const auto& c : cases) {
        const CliParse parse = ParseCliArguments(c.args, kOptions);
        EXPECT_FALSE(parse.outcome) << qPrintable(c.args.join(u' '));
        EXPECT_EQ(parse.outcome.detail, QLatin1String(c.detail));
    }
}

TEST(CliOptionParser, HelpIsAskedBeforeTheEndOfTheOptionsOnly) {
    const struct {
        QStringList args;
        bool help;
    } cases[] = {
        {{"--help"}, true}, {{"a", "-h"}, true},   {{"a", "--", "--help"}, false},
        {{"a"}, false},     {{"--helpme"}, false}, {{"-help"}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsksForHelp(c.args), c.help) << qPrintable(c.args.join(u' '));
    }
}

} // namespace
