// clipvane-cli convert SOURCE... --out-dir and queue run/show: a mixed batch checked first,
// its items converted as single convert runs convert them, the exit codes and JSON lines.
#include "generatedsources.h"
#include "programrun.h"
#include "tempfolder.h"
#include "waituntil.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <csignal>
#include <map>

#include <gtest/gtest.h>

namespace {

const QString kCli = QStringLiteral(CLI_PATH);

// Runs with the environment of the test program. Tests that need other variables start the program
// themselves.
ProgramRun RunCli(const QStringList& args) {
    return RunProgram(kCli, args);
}

// Parses each line by itself. A line that is not a JSON object becomes an empty one, so the line
// count still holds and the checks on its fields fail.
std::vector<QJsonObject> JsonLines(const QString& out) {
    std::vector<QJsonObject> lines;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        lines.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
    }
    return lines;
}

// Takes in subfolders and hidden files, so a stray temporary file fails a comparison with the
// expected list. Sorted because the iterator gives no fixed order; the expected lists are written
// in sorted order.
QStringList FilesIn(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// The header fields `info` reads, without the file's name and the random filler.
QJsonObject HeaderFields(const QString& file) {
    const ProgramRun r = RunCli({"info", "--json", file});
    QJsonObject fields = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // These two differ between a batch output and a single run's output even when the conversion
    // is the same.
    fields.remove("file");
    fields.remove("filler");
    return fields;
}

// The pictures the board shows, as `decode` writes them, by name.
std::map<QString, QByteArray> DecodedPictures(const QString& file, const QString& folder) {
    QDir().mkpath(folder);
    // A failed decode is recorded but does not stop the test, and the map may then be empty. The
    // caller therefore checks that the batch's pictures are not empty before it compares: two
    // failed decodes would be equal.
    EXPECT_EQ(RunCli({"decode", file, folder}).exitCode, 0) << qPrintable(file);
    std::map<QString, QByteArray> pictures;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        pictures[name] = TempFolder::ReadFile(folder + u'/' + name);
    }
    return pictures;
}

// out_ takes the batch's outputs and is compared file by file, so whatever else a test writes goes
// to scratch_. GoogleTest builds a new fixture for each test, so both folders start afresh.
class Batch : public GeneratedSourcesTest {
protected:
    // Three that convert (a movie, a GIF, a still), two that write one output, one that holds
    // no picture.
    QStringList MixedBatch() {
        // movie.mp4 and movie.mkv share a base name, so in one output folder both would become
        // movie.qmb.
        return {Source("long.mp4"),    Source("movie.mp4"), Source("movie.mkv"),
                Source("frames6.gif"), Source("still.png"), Source("notes.mp4")};
    }
    TempFolder out_;
    TempFolder scratch_;
};

TEST_F(Batch, MixedBatchIsCheckedFirstAndItsGoodItemsConvertAsSingleRunsDo) {
    // The reason is matched by this end part, which is the same for both sources of the clash.
    const QString dup = QStringLiteral("both write ") + out_.File("movie.qmb");
    const std::map<QString, QString> refusedBecause{
        {Source("movie.mp4"), dup},
        {Source("movie.mkv"), dup},
        {Source("notes.mp4"), QStringLiteral("holds no picture")},
    };
    // With no format named, movies and GIFs become .qmb and stills .qia.
    const std::map<QString, QString> doneAs{
        {Source("long.mp4"), out_.File("long.qmb")},
        {Source("frames6.gif"), out_.File("frames6.qmb")},
        {Source("still.png"), out_.File("still.qia")},
    };
    const struct {
        const char* name;
        QStringList options;
        bool converts;
    } cases[] = {
        {"refused items stop the batch", {"--json"}, false},
        {"--skip-bad runs the others", {"--json", "--skip-bad"}, true},
        {"--skip-bad two at once", {"--json", "--skip-bad", "--jobs", "2"}, true},
        {"--skip-bad auto", {"--json", "--skip-bad", "--jobs", "auto"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share out_, so the outputs of the case before have to go first; otherwise a
        // batch that wrote nothing could still show the right files.
        for (const QString& file : FilesIn(out_.Path())) {
            QFile::remove(out_.File(file));
        }
        const ProgramRun r = RunCli(QStringList{"convert"} + MixedBatch() +
                                    QStringList{"--out-dir", out_.Path()} + c.options);
        // The code is 1 with --skip-bad as well: the refused items count against the batch even
        // though the other three convert.
        EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
        const std::vector<QJsonObject> lines = JsonLines(r.out);
        ASSERT_FALSE(lines.empty());
        // The last line sums up the batch and the lines before it are the items. The ASSERT above
        // keeps back() from being called on an empty vector.
        const QJsonObject summary = lines.back();
        EXPECT_TRUE(summary["summary"].toBool());
        EXPECT_EQ(summary["items"].toInt(), 6);
        EXPECT_EQ(summary["refused"].toInt(), 3);
        EXPECT_EQ(summary["done"].toInt(), c.converts ? 3 : 0);
        std::map<QString, QJsonObject> bySource;
        // Leaves out the summary line. Keying the items by source keeps the checks independent of
        // the order in which items end when two jobs run at once.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            bySource[lines[i]["source"].toString()] = lines[i];
        }
        // A batch that stops lists just its three refused items; one that goes on lists all six.
        EXPECT_EQ(bySource.size(), c.converts ? 6u : 3u);
        for (const auto& [source, why] : refusedBecause) {
            const QJsonObject item = bySource[source];
            EXPECT_EQ(item["state"].toString(), "refused") << qPrintable(source);
            EXPECT_TRUE(item["reason"].toString().contains(why))
                << qPrintable(item["reason"].toString());
        }
        if (!c.converts) {
            EXPECT_EQ(FilesIn(out_.Path()), QStringList()) << "nothing is written";
            continue;
        }
        // A .bmp thumbnail lies beside each output, so three converted items make six files.
        EXPECT_EQ(FilesIn(out_.Path()), (QStringList{"frames6.bmp", "frames6.qmb", "long.bmp",
                                                     "long.qmb", "still.bmp", "still.qia"}));
        for (const auto& [source, output] : doneAs) {
            SCOPED_TRACE(qPrintable(source));
            const QJsonObject item = bySource[source];
            EXPECT_EQ(item["state"].toString(), "done");
            EXPECT_EQ(item["output"].toString(), output);
            // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53, far
            // above these file sizes.
            EXPECT_EQ(item["size-bytes"].toDouble(), QFileInfo(output).size());
            // isNull() is false for a missing key, so a finished item has to carry the reason
            // field with null in it.
            EXPECT_TRUE(item["reason"].isNull());
            // The single run uses no options, as the batch names no conversion options either.
            // From the second converting case on, it writes over the file that the case before
            // left in scratch_.
            const QString single = scratch_.File(QFileInfo(output).fileName());
            ASSERT_EQ(RunCli({"convert", source, single}).exitCode, 0);
            // The outputs are compared by header fields and decoded pictures, not byte by byte,
            // because the random filler makes two equal conversions differ.
            EXPECT_EQ(HeaderFields(output), HeaderFields(single));
            const std::map<QString, QByteArray> batchPictures =
                DecodedPictures(output, scratch_.File("batch-" + QFileInfo(output).fileName()));
            EXPECT_FALSE(batchPictures.empty());
            EXPECT_EQ(
                batchPictures,
                DecodedPictures(single, scratch_.File("single-" + QFileInfo(output).fileName())));
            // The thumbnail's name swaps the output's last extension for .bmp: long.qmb has
            // long.bmp beside it.
            EXPECT_EQ(TempFolder::ReadFile(QFileInfo(output).path() + u'/' +
                                           QFileInfo(output).completeBaseName() + ".bmp"),
                      TempFolder::ReadFile(QFileInfo(single).path() + u'/' +
                                           QFileInfo(single).completeBaseName() + ".bmp"))
                << "the same thumbnail";
        }
    }
}

TEST_F(Batch, TextFormNamesEveryRefusedItemWithItsCause) {
    const ProgramRun r =
        RunCli(QStringList{"convert"} + MixedBatch() + QStringList{"--out-dir", out_.Path()});
    EXPECT_EQ(r.exitCode, 1);
    // The source stands twice in the line: once as the item that is refused and once at the start
    // of its cause.
    EXPECT_TRUE(r.err.contains("clipvane-cli: convert: refused " + Source("notes.mp4") + ": " +
                               Source("notes.mp4") + " holds no picture"))
        << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(Source("movie.mp4") + " and " + Source("movie.mkv") +
                               " both write " + out_.File("movie.qmb")))
        << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("nothing was converted")) << qPrintable(r.err);
    EXPECT_EQ(FilesIn(out_.Path()), QStringList());
}

// One batch takes two formats: --format applies to the movie and --still-format to the still.
TEST_F(Batch, GoodBatchExitsZeroWithStillsInTheStillFormat) {
    const ProgramRun r =
        RunCli({"convert", Source("long.mp4"), Source("still.png"), "--out-dir", out_.Path(),
                "--format", "qmd", "--still-format", "qib", "--jobs", "2", "--modules", "2x2"});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(FilesIn(out_.Path()),
              (QStringList{"long.bmp", "long.qmd", "still.bmp", "still.qib"}));
    EXPECT_TRUE(r.out.contains(out_.File("long.qmd") + " ....")) << qPrintable(r.out);
    EXPECT_EQ(HeaderFields(out_.File("still.qib"))["magic"].toString(), "QIB1");
    // Two modules across make 32 pixels, so a module is 16 wide when --module-size is not given.
    EXPECT_EQ(HeaderFields(out_.File("long.qmd"))["imageWidth"].toInt(), 32);
}

TEST_F(Batch, OutputFolderThatIsMissingOrReadOnlyRefusesEveryItem) {
    QDir().mkdir(out_.File("locked"));
    // Leaves the folder readable and open to enter, so the missing write permission is the one
    // thing that can refuse the items.
    QFile(out_.File("locked")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Asks whether the permissions really bind this user. Root passes them by, so the folder stays
    // writable and its case has to be left out.
    const bool lockedHolds = !QFileInfo(out_.File("locked")).isWritable();
    const struct {
        const char* folder;
        const char* cause;
    } cases[] = {
        {"missing", "does not exist"},
        {"locked", "takes no new file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        if (QString(c.folder) == "locked" && !lockedHolds) {
            continue; // root writes anywhere
        }
        const ProgramRun r = RunCli({"convert", Source("movie.mp4"), Source("still.png"),
                                     "--out-dir", out_.File(c.folder), "--json"});
        EXPECT_EQ(r.exitCode, 1);
        const std::vector<QJsonObject> lines = JsonLines(r.out);
        // Two refused items and the summary.
        ASSERT_EQ(lines.size(), 3u) << qPrintable(r.out);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(lines[i]["state"].toString(), "refused");
            EXPECT_TRUE(lines[i]["reason"].toString().contains(c.cause));
        }
    }
    // Gives the owner write permission again, so the folder is an ordinary one when the test ends.
    QFile(out_.File("locked"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Exit code 2 stands for a command line that cannot be run as written. A well-formed batch with
// refused items ends with 1 instead, as the tests above check.
TEST_F(Batch, WrongCommandLinesExitTwo) {
    const QStringList one{"convert", Source("movie.mp4")};
    const struct {
        const char* name;
        QStringList args;
        // A part of the error text that ties the failure to the intended cause, since each case
        // gives the same exit code.
        const char* says;
    } cases[] = {
        {"jobs zero", one + QStringList{"--out-dir", out_.Path(), "--jobs", "0"}, "--jobs"},
        {"jobs word", one + QStringList{"--out-dir", out_.Path(), "--jobs", "many"}, "--jobs"},
        {"still format for movies", one + QStringList{"--out-dir", out_.Path(), "--format", "qia"},
         "--format"},
        {"movie format for stills",
         one + QStringList{"--out-dir", out_.Path(), "--still-format", "qmb"}, "--still-format"},
        {"jobs without a folder",
         QStringList{"convert", Source("movie.mp4"), "a.qmb", "--jobs", "2"}, "--out-dir"},
        {"no source", QStringList{"convert", "--out-dir", out_.Path()}, "SOURCE"},
        {"queue without a file", QStringList{"queue", "run"}, "queue takes"},
        {"queue show with jobs", QStringList{"queue", "show", "q.json", "--jobs", "2"}, "--json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.says)) << qPrintable(r.err);
    }
}

TEST_F(Batch, QueueRunRunsTheCutOffItemFirstAndWritesTheStatesBack) {
    // Builds one item as a queue file holds it. The format follows the output's extension, so the
    // two cannot disagree.
    const auto item = [this](const char* source, const char* output, const char* state) {
        QJsonObject o;
        o["source"] = Source(source);
        o["output"] = out_.File(output);
        o["format"] = QString(output).endsWith(".qia") ? "qia" : "qmb";
        o["modules"] = "8x4";
        o["module-size"] = "16x16";
        o["fps"] = 30;
        o["state"] = state;
        return o;
    };
    QJsonObject queue;
    queue["version"] = 1;
    // The file lists first.qmb, done.qmb, cut.qia. The last one is still marked running, the state
    // in which a run that was cut off leaves its item.
    queue["items"] =
        QJsonArray{item("long.mp4", "first.qmb", "waiting"), item("movie.mp4", "done.qmb", "done"),
                   item("still.png", "cut.qia", "running")};
    const QString file = scratch_.Write("queue.json", QJsonDocument(queue).toJson());

    const ProgramRun r = RunCli({"queue", "run", file, "--json"});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const std::vector<QJsonObject> lines = JsonLines(r.out);
    // One line for each of the two items that ran, then the summary. The item already done gets no
    // line.
    ASSERT_EQ(lines.size(), 3u) << qPrintable(r.out);
    EXPECT_EQ(lines[0]["output"].toString(), out_.File("cut.qia")) << "the cut-off item first";
    EXPECT_EQ(lines[1]["output"].toString(), out_.File("first.qmb"));
    EXPECT_FALSE(QFileInfo::exists(out_.File("done.qmb"))) << "a done item does not run again";

    const ProgramRun shown = RunCli({"queue", "show", file, "--json"});
    EXPECT_EQ(shown.exitCode, 0);
    // The file now lists cut.qia, done.qmb, first.qmb. The cut-off item moved from third place to
    // first, the done one stayed second, and the waiting one became last.
    const std::vector<QJsonObject> items = JsonLines(shown.out);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["output"].toString(), out_.File("cut.qia"));
    for (const QJsonObject& kept : items) {
        EXPECT_EQ(kept["state"].toString(), "done");
    }
    // The sizes in the file match the outputs on disk, so the run wrote back its results and not
    // just the new states.
    EXPECT_EQ(items[0]["size-bytes"].toDouble(), QFileInfo(out_.File("cut.qia")).size());
    EXPECT_EQ(items[1]["output"].toString(), out_.File("done.qmb")) << "keeps its place";
    EXPECT_EQ(items[2]["size-bytes"].toDouble(), QFileInfo(out_.File("first.qmb")).size());
}

TEST_F(Batch, QueueFileThatIsMalformedOrNewerIsRefusedBeforeAnythingRuns) {
    // Each case is broken in a single way. The newer file has no items at all, so its version
    // alone must refuse it, and the item without a source is counted from 1 in the message.
    const struct {
        const char* name;
        QByteArray json;
        const char* says;
    } cases[] = {
        {"not JSON", "{\"version\": 1, ", "not a queue file"},
        {"no version", "{\"items\": []}", "no version"},
        {"newer", "{\"version\": 2, \"items\": []}", "newer"},
        {"item without a source",
         "{\"version\": 1, \"items\": [{\"output\": \"/x.qmb\", \"format\": \"qmb\"}]}",
         "item 1: no source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = scratch_.Write("bad.json", c.json);
        // Both verbs have to refuse the file with the same cause, whether they would run it or
        // just list it.
        for (const char* verb : {"run", "show"}) {
            const ProgramRun r = RunCli({"queue", verb, file});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.err.contains(file + ": ")) << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(c.says)) << qPrintable(r.err);
        }
        // A run that succeeds writes states back into the file, so a refused one has to leave it
        // the same byte for byte.
        EXPECT_EQ(TempFolder::ReadFile(file), c.json) << "the file stays as it was";
    }
}

} // namespace

namespace {

// True as soon as one entry matches, at any depth and hidden or not. The pattern is a wildcard on
// the entry's name, and kind chooses between files and folders.
bool AnyBelow(const QString& folder, const QString& pattern, QDir::Filters kind) {
    QDirIterator it(folder, {pattern}, kind | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    return it.hasNext();
}

TEST_F(Batch, SignalKeepsTheFinishedItemsAndLeavesNoPartialOutputNorWorkFolder) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // Long enough to be caught while its encode runs.
    const QString slow = scratch_.File("slow.mp4");
    // Five frames a second for 60 s make 300 large frames: slow to convert, while the ultrafast
    // preset keeps making the movie itself short.
    ASSERT_EQ(RunProgram(ffmpeg, {"-v", "error", "-f", "lavfi", "-i",
                                  "testsrc=size=1280x720:rate=5:duration=60", "-pix_fmt", "yuv420p",
                                  "-preset", "ultrafast", slow})
                  .exitCode,
              0);
    // The expected codes follow the shell's rule of 128 plus the signal number: SIGINT is 2 and
    // gives 130, SIGTERM is 15 and gives 143, SIGHUP is 1 and gives 129.
    const struct {
        int signal;
        int exitCode;
    } kinds[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.signal);
        TempFolder out;
        TempFolder tmp;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Sends the program's work folders to a folder that nothing else uses, so they can be
        // looked for while it runs and the folder can be expected empty afterwards.
        environment.insert(QStringLiteral("TMPDIR"), tmp.Path());
        QProcess p;
        p.setProcessEnvironment(environment);
        // With one job the items run in order: the short movie ends, the slow one is caught at
        // work, and the still has not begun.
        p.start(kCli, {"convert", Source("movie.mp4"), slow, Source("still.png"), "--out-dir",
                       out.Path(), "--jobs", "1", "--json"});
        ASSERT_TRUE(p.waitForStarted());
        // The first item has ended (its writer's folder is gone with it) and the second one's
        // writer has its work folder.
        QByteArray printed;
        ASSERT_TRUE(WaitUntil([&] {
            // Each read takes the bytes out of the process's buffer, so the pieces are collected.
            // The mark of the first item may come in an earlier read than the one that sees the
            // folder.
            printed += p.readAllStandardOutput();
            return printed.contains("\"done\"") && AnyBelow(tmp.Path(), "job-qmb-*", QDir::Dirs);
        })) << "the slow item never started";
        ::kill(static_cast<pid_t>(p.processId()), k.signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        // A process ended by the signal itself would count as crashed. A normal exit shows that
        // the program caught the signal and finished in its own way.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), k.exitCode);
        // Adds what was printed after the last poll, so the whole output is parsed at once and no
        // line is cut in two.
        printed += p.readAllStandardOutput();
        const std::vector<QJsonObject> lines = JsonLines(QString::fromUtf8(printed));
        // The three items and the summary. The summary lands in the map under whatever its source
        // field gives, which is none of the three sources looked up below.
        ASSERT_EQ(lines.size(), 4u);
        std::map<QString, QString> states;
        for (const QJsonObject& line : lines) {
            states[line["source"].toString()] = line["state"].toString();
        }
        EXPECT_EQ(states[Source("movie.mp4")], "done");
        // The item cut off at work and the one that never began both end as stopped.
        EXPECT_EQ(states[slow], "stopped");
        EXPECT_EQ(states[Source("still.png")], "stopped");
        // The finished item keeps its output and thumbnail, and the slow one leaves no part of a
        // file.
        EXPECT_EQ(FilesIn(out.Path()), (QStringList{"movie.bmp", "movie.qmb"}));
        EXPECT_EQ(
            QDir(tmp.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList())
            << "no work folder";
    }
}

} // namespace

namespace {

TEST_F(Batch, SavedBoardGivesTheBatchItsValuesAndFormatsUnlessTheOptionsNameOthers) {
    TempFolder home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables point into a temporary folder, so the board is saved there and not among the
    // user's own. The same environment has to go to the convert run, or it would not find the
    // board.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.File(QStringLiteral("config")));
    env.insert(QStringLiteral("HOME"), home.Path());
    ASSERT_EQ(RunProgram(kCli,
                         {"board", "save", "Small", "--modules", "2x2", "--movie", "qmd", "--still",
                          "qib"},
                         env)
                  .exitCode,
              0);
    // The second case names its formats but no modules, so it shows that an option replaces the
    // board's value for that one setting and leaves the rest in force.
    const struct {
        const char* name;
        QStringList options;
        QStringList files;
    } cases[] = {
        {"the board's formats", {}, {"long.bmp", "long.qmd", "still.bmp", "still.qib"}},
        {"formats named",
         {"--format", "qma", "--still-format", "qia"},
         {"long.bmp", "long.qma", "still.bmp", "still.qia"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder out;
        const ProgramRun r =
            RunProgram(kCli,
                       QStringList{"convert", Source("long.mp4"), Source("still.png"), "--out-dir",
                                   out.Path(), "--board", "Small"} +
                           c.options,
                       env);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        EXPECT_EQ(FilesIn(out.Path()), c.files);
        // files is in sorted order, so its second entry is the movie's output. Its width is the
        // board's two modules of 16 pixels, which must hold in both cases.
        EXPECT_EQ(HeaderFields(out.File(c.files[1]))["imageWidth"].toInt(), 32);
    }
}

} // namespace
