// clipvane-cli's one command-line grammar: help for every command from the dispatcher, and one
// failure form for every wrong command line.
#include "programrun.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kCli = QStringLiteral(CLI_PATH);

// No command line below opens a window; without a display none could, and the platform's own
// start-up notes stay out of standard error.
ProgramRun Cli(const QStringList& args) {
    // The child starts with a copy of this process's environment less these three names, so PATH
    // and the rest stay as they are; removing a name that is not set does nothing.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        noDisplay.remove(QString::fromLatin1(name));
    }
    return RunProgram(kCli, args, noDisplay);
}

// Every command the usage text lists, with its synopsis.
std::map<QString, QString> ListedCommands() {
    // The program is asked anew at each call, so both tests below compare with what this build
    // prints and not with a table kept here. A failed check is an EXPECT because an ASSERT cannot
    // be used in a function that returns a value.
    const ProgramRun usage = Cli({"--help"});
    EXPECT_EQ(usage.exitCode, 0);
    // MultilineOption lets ^ and $ match at every line of the text. Only a line with exactly two
    // leading spaces and a name of small letters counts; one that is indented deeper, or whose
    // name holds a digit or hyphen, is passed over.
    static const QRegularExpression line(QStringLiteral("^  ([a-z]+) (.*)$"),
                                         QRegularExpression::MultilineOption);
    std::map<QString, QString> commands;
    for (auto it = line.globalMatch(usage.out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        commands[m.captured(1)] = m.captured(2);
    }
    return commands;
}

TEST(CliGrammar, EveryCommandsHelpGoesToStandardOutputAndExitsZero) {
    const std::map<QString, QString> commands = ListedCommands();
    // Without this list a usage text that matched nothing would leave the loop below empty and the
    // test would pass. A command listed beyond these seven is tested as well.
    for (const char* name : {"help", "probe", "convert", "info", "decode", "view", "usb"}) {
        EXPECT_TRUE(commands.count(QLatin1String(name))) << name << " is not listed";
    }
    for (const auto& [name, synopsis] : commands) {
        const QString usage = QStringLiteral("usage: clipvane-cli %1 %2\n").arg(name, synopsis);
        // The last form puts an argument first: "convert x --help" must give help although convert
        // would refuse a single argument.
        for (const QStringList& args :
             {QStringList{name, "--help"}, QStringList{name, "-h"}, QStringList{"help", name},
              QStringList{name, "x", "--help"}}) {
            SCOPED_TRACE(qPrintable(args.join(u' ')));
            const ProgramRun r = Cli(args);
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_TRUE(r.out.startsWith(usage)) << qPrintable(r.out);
            EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err);
        }
    }
}

TEST(CliGrammar, EveryWrongCommandLineGivesTheOneFailureFormAndTheUsageLine) {
    const std::map<QString, QString> commands = ListedCommands();
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each message is only the middle of the first line; the loop below adds the program and
    // command before it and the usage line after it.
    std::vector<Case> cases = {
        {{"convert", "a.mp4", "b.qmb", "--fps"}, "--fps needs N"},
        {{"convert", "a.mp4", "b.qmb", "--qmc1=1"}, "--qmc1 takes no value"},
        {{"convert", "a.mp4"}, "convert takes one SOURCE and one OUTPUT, got 1"},
        {{"decode", "a.qma", "out", "--scale"}, "--scale needs a factor"},
        {{"view", "a.qma", "--module-size"}, "--module-size needs WxH"},
        {{"info", "--json=yes", "a.qma"}, "--json takes no value"},
        {{"probe", "a.mp4", "b.mp4"},
         "probe takes one SOURCE and the option --json, got a.mp4 b.mp4"},
        {{"usb", "copy", "root", "a.qmb"}, "usb takes nand or play, a ROOT and the FILEs"},
        {{"usb", "play", "root", "--eject=now"}, "--eject takes no value"},
        {{"help", "frobnicate"}, "no command \"frobnicate\"; try clipvane-cli --help"},
        {{"help", "probe", "convert"}, "help takes one COMMAND"},
    };
    // An option no command knows, for every command.
    for (const auto& [name, synopsis] : commands) {
        // The lone "a" is already a wrong count for convert, so this also pins the order of the
        // checks: the unknown option is reported, not "got 1".
        cases.push_back({{name, "a", "--frobnicate"}, "unknown option --frobnicate"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        const QString& name = c.args.front();
        // commands.at(name) below would throw for a name that is not listed, so the test stops
        // here instead.
        ASSERT_TRUE(commands.count(name));
        const ProgramRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        // Standard error is compared whole, so a further line would fail. Both %1 take the
        // command's name, and the three texts are put in at once, so a percent sign in a synopsis
        // is not taken for a place marker.
        EXPECT_EQ(r.err, QStringLiteral("clipvane-cli: %1: %2\nusage: clipvane-cli %1 %3\n")
                             .arg(name, QString::fromUtf8(c.message), commands.at(name)));
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    }
}

TEST(CliGrammar, AFailedJobNamesItsCommandAndExitsOne) {
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"decode", "/nonexistent/a.qma", "out"}, "cannot read /nonexistent/a.qma: "},
        {{"view", "/nonexistent/a.qma"}, "cannot read /nonexistent/a.qma"},
        {{"usb", "play", "/nonexistent", "a.qmb"}, "no folder /nonexistent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        const ProgramRun r = Cli(c.args);
        // Exit code 1 stands for a job that failed, 2 in the test above for a command line that
        // was wrong. These command lines are well formed, so no usage line may follow. Only the
        // start of the message is compared, which leaves the reason after "cannot read ...: "
        // open.
        EXPECT_EQ(r.exitCode, 1);
        const QString form =
            QStringLiteral("clipvane-cli: %1: %2").arg(c.args.front(), QLatin1String(c.message));
        EXPECT_TRUE(r.err.startsWith(form)) << qPrintable(r.err);
        EXPECT_FALSE(r.err.contains(QLatin1String("usage:"))) << qPrintable(r.err);
    }
}

} // namespace
