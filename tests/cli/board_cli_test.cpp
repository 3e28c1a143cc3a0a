// clipvane-cli board and --board: boards saved, listed, shown, exported and imported in a
// settings store of the test's own, and convert with a board writing what its values typed out
// write.
#include "engine/board/boardprofilefile.h"
#include "generatedsources.h"
#include "programrun.h"
#include "tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Runs the command-line program as a separate process and checks its exit code, its two output
// streams and the files it leaves behind. Each run gets an environment whose home and settings
// folders lie in a temporary folder, so boards pass from one call to the next only through what
// the program stored there. Some boards are read back through the engine's own JSON reader and
// compared as whole profiles. The last test compares conversions by header and decoded pictures,
// because the files themselves hold random words.
const QString kCli = QStringLiteral(CLI_PATH);

class BoardCli : public GeneratedSourcesTest {
protected:
    // The settings (and anything else per user) lie in the test's folder.
    ProgramRun Cli(const QStringList& args) const {
        // Starts from the system environment so that PATH and library settings survive, then
        // overrides only what decides where settings go. Both variables are set: without
        // XDG_CONFIG_HOME the settings could land outside the folder that SettingsBytes reads.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.File(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), home.Path());
        // With no display variable passed on, these commands have to do their work, or refuse it,
        // without a window system.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(QString::fromLatin1(name));
        }
        return RunProgram(kCli, args, env);
    }
    // For runs that must succeed. A failure is recorded with the command line and its error text,
    // but the test goes on, because a method that returns a value cannot use the ASSERT macros.
    ProgramRun Ok(const QStringList& args) const {
        ProgramRun r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(args.join(u' ')) << ": " << qPrintable(r.err);
        return r;
    }
    // Every file of the settings folder, so a refusal can be shown to have changed nothing.
    QByteArray SettingsBytes() const {
        QByteArray all;
        // Walks the folder in the order the file system gives, which is not sorted, so two results
        // are comparable only while the folder itself stays unchanged between them.
        QDirIterator it(home.File(QStringLiteral("config")), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The path goes in with the content, so a new empty file or a renamed one changes the
            // result too.
            all += path.toUtf8() + '\n' + TempFolder::ReadFile(path);
        }
        return all;
    }
    // Reads a board back through the program's JSON output and the engine's parser. Comparing
    // whole profiles means that a field lost on either side shows up as a difference. If parsing
    // fails, the failure is recorded and whatever profile the reader returned is passed on.
    BoardProfile Shown(const QString& name) const {
        const ProgramRun r = Ok({"board", "show", name, "--json"});
        const BoardLookup read =
            BoardProfileFromJson(QJsonDocument::fromJson(r.out.toUtf8()).object());
        EXPECT_TRUE(read.outcome) << qPrintable(read.outcome.detail);
        return read.profile;
    }

    // Holds the program's per-user state, while `work` holds the files a test hands to the program
    // or gets from it, so exported boards never mix with the stored ones.
    TempFolder home;
    TempFolder work;
};

// Saves one board with nearly every option and one with few, then reads both back as JSON and as
// text. The second shows which values fill in for options that were left out.
TEST_F(BoardCli, ASavedBoardIsListedAndShownWithEveryValue) {
    Ok({"board", "save", "Shop front", "--modules", "8x4", "--module-size", "32x32", "--fps", "25",
        "--qmc1", "--qib", "--filter", "20", "--gamma", "2.2,2.45,2.6", "--brightness", "80",
        "--white", "100,95,90"});
    // Covers the `--modules=VALUE` spelling, a format name in lower case, and a name outside ASCII
    // that has to survive the arguments, the settings and the output.
    Ok({"board", "save", "창가 띠", "--modules=12x1", "--movie", "qmd"});
    // The 8x4 modules typed above are not set here, so the comparison also relies on 8 across and
    // 4 down being the profile's defaults.
    BoardProfile shop;
    shop.name = QStringLiteral("Shop front");
    shop.moduleWidth = shop.moduleHeight = 32;
    shop.fps = 25;
    shop.movieFormat = BoardFormat::Qmc1;
    shop.stillFormat = BoardFormat::Qib;
    shop.filter = {true, 20};
    // The order is enabled, the gammas for red, green and blue, brightness, then the white gains.
    // No option switched the correction on by name: giving its values did.
    shop.correction = {true, {2.2, 2.45, 2.6}, 80, {100, 95, 90}};
    BoardProfile strip;
    strip.name = QStringLiteral("창가 띠");
    strip.modulesAcross = 12;
    strip.modulesDown = 1;
    strip.movieFormat = BoardFormat::Qmd;

    const ProgramRun list = Ok({"board", "list", "--json"});
    const QStringList lines = list.out.split(u'\n', Qt::SkipEmptyParts);
    // Must stop the test on a mismatch, since both lines are indexed next. The JSON list prints
    // one object per line, not one array.
    ASSERT_EQ(lines.size(), 2) << qPrintable(list.out);
    EXPECT_EQ(BoardProfileFromJson(QJsonDocument::fromJson(lines[0].toUtf8()).object()).profile,
              shop);
    EXPECT_EQ(BoardProfileFromJson(QJsonDocument::fromJson(lines[1].toUtf8()).object()).profile,
              strip);
    EXPECT_EQ(Shown(QStringLiteral("Shop front")), shop);
    // The one-line form leaves out the filter and the correction when they are off, as the second
    // board shows; `show` below prints them as "off" together with the neutral values.
    EXPECT_EQ(Ok({"board", "list"}).out,
              QStringLiteral("Shop front: 8x4 modules of 32x32, QMC1 and QIB, 25 fps, filter 20, "
                             "gamma 2.2,2.45,2.6, brightness 80 %, white 100,95,90\n"
                             "창가 띠: 12x1 modules of 16x16, QMD and QIA, 30 fps\n"));
    EXPECT_EQ(Ok({"board", "show", "창가 띠"}).out,
              QStringLiteral("name: 창가 띠\nmodules: 12x1\nmodule-size: 16x16\nmovie: QMD\n"
                             "still: QIA\nfps: 30\nfilter: off\ncorrection: off\ngamma: 1\n"
                             "brightness: 100\nwhite: 100,100,100\n"));
}

// Takes a board out to a file and back in by three routes: over a changed board without and with
// --replace, and into an empty store.
TEST_F(BoardCli, ExportThenImportGivesTheSameBoard) {
    Ok({"board", "save", "Counter", "--modules", "4x2", "--gamma", "2.5", "--white", "100,90,80",
        "--movie", "QMA"});
    const BoardProfile before = Shown(QStringLiteral("Counter"));
    const QString file = work.File(QStringLiteral("counter.json"));
    Ok({"board", "export", "Counter", file});
    // Reads the file with the engine directly, so an export and import that shared the same
    // mistake could not hide it from the comparison.
    const BoardLookup exported = LoadBoardProfileFile(file);
    ASSERT_TRUE(exported.outcome) << qPrintable(exported.outcome.detail);
    EXPECT_EQ(exported.profile, before);

    // Present already: refused, nothing changed; --replace takes the file's values.
    Ok({"board", "save", "Counter", "--replace", "--fps", "10"});
    const QByteArray stored = SettingsBytes();
    const ProgramRun again = Cli({"board", "import", file});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, QStringLiteral("clipvane-cli: board: a board is already saved as "
                                        "\"Counter\" (--replace replaces it)\n"));
    EXPECT_EQ(SettingsBytes(), stored);
    Ok({"board", "import", file, "--replace"});
    EXPECT_EQ(Shown(QStringLiteral("Counter")), before);

    Ok({"board", "remove", "Counter"});
    EXPECT_TRUE(Ok({"board", "list"}).out.isEmpty());
    // Needs no --replace now, because the name became free when the board was removed.
    Ok({"board", "import", file});
    EXPECT_EQ(Shown(QStringLiteral("Counter")), before);
}

TEST_F(BoardCli, BadInputIsRefusedWithTheFieldAndItsRangeAndChangesNothing) {
    // Gives the duplicate-name case something to collide with, and gives the byte comparison at
    // the end a store that is not empty.
    Ok({"board", "save", "Counter"});
    const QString truncated = work.Write(QStringLiteral("truncated.json"), "{\"version\": 1, \"na");
    // A complete and valid board. The three copies below each spoil a single thing in it, so the
    // message can only be about that field.
    QJsonObject sound = BoardProfileJson(BoardProfile{.name = QStringLiteral("Other")});
    QJsonObject future = sound;
    future[QStringLiteral("version")] = 2;
    QJsonObject missing = sound;
    missing.remove(QStringLiteral("moduleWidth"));
    QJsonObject dim = sound;
    dim[QStringLiteral("colourCorrection")] =
        QJsonObject{{"enabled", true}, {"gamma", 2.5}, {"brightness", 5}, {"white", 100}};
    const auto write = [&](const char* name, const QJsonObject& o) {
        return work.Write(QLatin1String(name), QJsonDocument(o).toJson());
    };
    const QString futureFile = write("future.json", future);
    const QString missingFile = write("missing.json", missing);
    const QString dimFile = write("dim.json", dim);
    // A real source, so that the convert cases fail on their board options and not on an
    // unreadable input.
    const QString movie = Source("movie.mp4");
    const QString out = work.File(QStringLiteral("out.qma"));
    // Exit code 2 stands for a wrong command line and 1 for a request that could not be carried
    // out. The same cause can give either: an unknown board is 1 for `board show` but 2 for
    // `--board`, where it is a bad option value. Several numbers sit just past a limit, such as 65
    // characters, brightness 101 and gain 49.
    const struct {
        QStringList args;
        int exit;
        QString err; // the message after "clipvane-cli: COMMAND: "
    } cases[] = {
        {{"board", "save", ""}, 2, "a board name must be 1 to 64 characters (got 0)"},
        {{"board", "save", QString(65, u'x')},
         2,
         "a board name must be 1 to 64 characters (got 65)"},
        {{"board", "save", "a/b"}, 2, "a board name may not hold '/' or '\\' (got \"a/b\")"},
        {{"board", "save", "a\\b"}, 2, "a board name may not hold '/' or '\\' (got \"a\\b\")"},
        {{"board", "save", "Counter"},
         1,
         "a board is already saved as \"Counter\" (--replace replaces it)"},
        {{"board", "save", "B", "--gamma", "0.5"},
         2,
         "--gamma: the red gamma must be 1.0 to 4.0 (got 0.5)"},
        {{"board", "save", "B", "--gamma", "2,2"},
         2,
         "--gamma wants one number or three (red,green,blue), each 1.0 to 4.0 (got \"2,2\")"},
        {{"board", "save", "B", "--brightness", "101"},
         2,
         "--brightness: the brightness must be 10 to 100 % (got 101)"},
        {{"board", "save", "B", "--white", "100,49,100"},
         2,
         "--white: the green gain must be 50 to 100 % (got 49)"},
        {{"board", "save", "B", "--modules", "0x4"},
         2,
         "--modules: modules across must be 1 to 1024 (got 0)"},
        {{"board", "save", "B", "--movie", "QIA"},
         2,
         "--movie wants QMB2, QMC1, QMA or QMD (got \"QIA\")"},
        {{"board", "save", "B", "--still", "qmb2"}, 2, "--still wants QIA or QIB (got \"qmb2\")"},
        {{"board", "save", "B", "--gamma", "2", "--no-correction"},
         2,
         "--no-correction cannot go with --gamma, --brightness or --white"},
        {{"board", "show", "Nobody"}, 1, "no board is saved as \"Nobody\""},
        {{"board", "remove", "Nobody"}, 1, "no board is saved as \"Nobody\""},
        {{"board", "export", "Nobody", work.File("x.json")}, 1, "no board is saved as \"Nobody\""},
        {{"board", "import", truncated}, 1, truncated + ": not a board file: "},
        {{"board", "import", futureFile},
         1,
         futureFile + ": version 2 is not one this program reads (it reads 1)"},
        {{"board", "import", missingFile}, 1, missingFile + ": moduleWidth is missing"},
        {{"board", "import", dimFile},
         1,
         dimFile + ": colourCorrection.brightness must be a whole number from 10 to 100 (got 5)"},
        {{"board", "frob"},
         2,
         "no board action \"frob\"; board takes list, show, save, remove, export or import"},
        {{"board", "show"}, 2, "board show takes one NAME"},
        {{"board", "list", "--json=1"}, 2, "--json takes no value"},
        {{"convert", movie, out, "--board", "Nobody"},
         2,
         "--board: no board is saved as \"Nobody\""},
        {{"convert", movie, out, "--board", missingFile},
         2,
         "--board: " + missingFile + ": moduleWidth is missing"},
        {{"convert", movie, out, "--white", "100,100"},
         2,
         "--white wants three gains in percent (red,green,blue), whole numbers (got \"100,100\")"},
        {{"view", work.File("a.qma"), "--board", "Nobody"},
         2,
         "--board: no board is saved as \"Nobody\""},
    };
    // Taken after the one successful save; none of the refused commands below may alter it.
    const QByteArray stored = SettingsBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        const ProgramRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exit);
        // The two-argument form of arg() fills both markers in one pass, so a percent sign inside
        // the message is not taken for another marker.
        const QString form = QStringLiteral("clipvane-cli: %1: %2").arg(c.args.front(), c.err);
        // Only the start is compared: usage text follows when the exit code is 2, and the
        // truncated file's message goes on with a reason that is not spelled out here.
        EXPECT_TRUE(r.err.startsWith(form)) << qPrintable(r.err);
        EXPECT_EQ(r.err.contains(QLatin1String("\nusage: ")), c.exit == 2) << qPrintable(r.err);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
    }
    EXPECT_EQ(SettingsBytes(), stored);
    // A refused convert must not leave an output file, not even an empty one.
    EXPECT_FALSE(QFileInfo::exists(out));
}

// `info --json` of a file without its name and its random words, and its pictures as `decode`
// writes them.
struct Written {
    QJsonObject header;
    std::vector<QImage> pictures;
};

// Converts the same source with options typed out, with a saved board and with a board file, and
// expects equal headers and equal pictures. Two further pairs cover an option overriding the board
// and a board without correction.
TEST_F(BoardCli, ConvertWithABoardWritesWhatItsValuesTypedOutWrite) {
    const QStringList typed{
        "--modules", "6x4",     "--module-size", "16x16",        "--fps", "20",      "--filter",
        "30",        "--gamma", "2.2,2.4,2.6",   "--brightness", "70",    "--white", "100,90,80"};
    Ok(QStringList{"board", "save", "Small"} + typed);
    Ok({"board", "save", "Plain", "--modules", "6x4"});
    const QString boardFile = work.File(QStringLiteral("small.json"));
    Ok({"board", "export", "Small", boardFile});

    // Converts, then reads the result back through `info` and `decode`. The two removed header
    // fields differ between any two outputs, one by file name and one by chance, so leaving them
    // in would make every comparison fail.
    const auto convert = [&](const QString& source, const QString& name,
                             const QStringList& options) {
        const QString output = work.File(name);
        Ok(QStringList{"convert", source, output} + options);
        Written w;
        w.header = QJsonDocument::fromJson(Ok({"info", "--json", output}).out.toUtf8()).object();
        w.header.remove(QStringLiteral("file"));
        w.header.remove(QStringLiteral("filler")); // the header's random words
        const QString pictures = work.File(name + QStringLiteral(".pictures"));
        Ok({"decode", output, pictures});
        // Sorted by name, so that equal positions in two lists stand for the same frame.
        for (const QString& png : QDir(pictures).entryList({"*.png"}, QDir::Files, QDir::Name)) {
            w.pictures.push_back(QImage(pictures + u'/' + png));
        }
        // Two empty lists would compare equal, so a decode that wrote nothing has to fail here.
        EXPECT_FALSE(w.pictures.empty()) << qPrintable(name);
        return w;
    };
    const struct {
        const char* source;
        const char* extension;
    } formats[] = {{"movie.mp4", "qmb"},
                   {"movie.mp4", "qma"},
                   {"movie.mp4", "qmd"},
                   {"still.png", "qia"},
                   {"still.png", "qib"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.extension);
        const QString source = Source(f.source);
        const QString ext = QLatin1String(f.extension);
        const Written typedOut = convert(source, "typed." + ext, typed);
        const Written named = convert(source, "named." + ext, {"--board", "Small"});
        const Written fromFile = convert(source, "file." + ext, {"--board", boardFile});
        // An option given with the board wins over the board's value.
        const Written overridden =
            convert(source, "over." + ext, {"--board", "Small", "--brightness", "40"});
        QStringList dimmer = typed;
        // Swaps the brightness value 70 for 40. The text "70" must stay in `typed`, and only once:
        // indexOf gives -1 when it is missing, which is no valid index.
        dimmer[dimmer.indexOf("70")] = "40";
        const Written dimmerTyped = convert(source, "dimmer." + ext, dimmer);
        // A board with the correction off writes what no board writes.
        const Written plain = convert(source, "plain." + ext, {"--board", "Plain"});
        const Written none = convert(source, "none." + ext, {"--modules", "6x4"});
        // The first entry names the pair type and the rest follow it. Pointers keep the decoded
        // pictures from being copied.
        for (const auto& [a, b] : {std::pair{&named, &typedOut},
                                   {&fromFile, &typedOut},
                                   {&overridden, &dimmerTyped},
                                   {&plain, &none}}) {
            EXPECT_EQ(a->header, b->header);
            EXPECT_EQ(a->pictures, b->pictures);
        }
        // The equalities above would also hold if the options were ignored everywhere. These two
        // inequalities rule that out, for the board's values and for the brightness override.
        EXPECT_NE(named.pictures, none.pictures); // the correction shows
        EXPECT_NE(overridden.pictures, named.pictures);
    }
}

} // namespace
