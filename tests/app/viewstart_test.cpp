// clipvane --view FILE, and clipvane FILE for a board file: the board view on the file, without
// the converter window or its working folders.
#include "app/converterapp.h"
#include "app/startarguments.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "ui/boarddotswnd.h"
#include "ui/boardviewdlg.h"
#include "widgets/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Makes test files and ends the whole program on failure, printing the child's error output, since
// no test can do without them. The exit code means something only after a normal exit, so the exit
// status is checked first.
void Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    }
}

// Acts on the board view once it plays its file, from the event loop that shows it. The view
// is the program's only window, shown before it is run (so that it shows its waiting line while
// a .qmb decodes); its movie is in place once the decoding is done.
class OnBoardView {
public:
    // Looks through the top-level windows every 5 ms. A view that is visible but has no format yet
    // is still decoding and is left for a later tick.
    explicit OnBoardView(std::function<void(CBoardViewDlg*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* view = qobject_cast<CBoardViewDlg*>(window);
                if (view && view->isVisible() && view->Movie().format != nullptr) {
                    // Stopped before act_ runs, so act_ is called once at most, even if it enters
                    // an event loop.
                    timer_.stop();
                    act_(view);
                    return;
                }
            }
        });
        timer_.start(5);
    }

private:
    std::function<void(CBoardViewDlg*)> act_;
    QTimer timer_;
};

// What the board view showed when it came up.
struct ViewSeen {
    // The values are copied while the view is open, so the test can compare them after Start() has
    // returned.
    QString title;
    int boardWidth = 0;
    int boardHeight = 0;
    int frames = 0;
    QString problem;
    // The size of one module in pixels, not the number of modules.
    QSize grid;
};

} // namespace

class ViewStartTest : public QObject {
    Q_OBJECT

private slots:
    // The files are made once and shared by the tests: a movie, a still, and a board file from
    // each of them.
    void initTestCase() {
        QVERIFY(settingsFolder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QVERIFY(files_.isValid());
        const QString ffmpeg = QStringLiteral("ffmpeg");
        // 0.4 s at 25 frames a second gives 10 frames, enough for a movie to be told from a still
        // by its frame count.
        Run(ffmpeg,
            {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=0.4",
             "-pix_fmt", "yuv420p", File("movie.mp4")});
        Run(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120", "-frames:v",
                     "1", File("still.png")});
        // A board of 4 x 2 modules of 8 x 8 pixels: 32 x 16.
        const QString cli = QStringLiteral(CLIPVANE_BIN_DIR "/clipvane-cli");
        const QStringList board{"--modules", "4x2", "--module-size", "8x8"};
        // The output's extension decides the board type: .qmb for the movie, .qia for the still.
        // The 4x2 modules of 8x8 are the 32 x 16 pixels that the view test expects.
        Run(cli, QStringList{"convert", File("movie.mp4"), File("clip.qmb")} + board);
        Run(cli, QStringList{"convert", File("still.png"), File("still.qia")} + board);
        // A board file under a name that is not a board type's.
        QVERIFY(QFile::copy(File("still.qia"), File("still picture.dat")));
    }

    // Korean needs no language library, so the start works although these program folders hold
    // none.
    void init() {
        OpenClipvaneSettings()->clear();
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
    }

    // Qt Test fills the table from this slot, then runs the slot of the same name without _data
    // once for each row.
    void argumentsChooseTheWindowOrTheBoardView_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        using Kind = StartRequest::Kind;
        // The kind goes in as an int because the column is declared as one; QFETCH needs the type
        // it reads to match the column's.
        const auto row = [](const char* name, QStringList arguments, Kind kind, QString file) {
            QTest::newRow(name) << arguments << int(kind) << file;
        };
        const QString movie = File("movie.mp4");
        const QString qmb = File("clip.qmb");
        row("nothing: the empty window", {}, Kind::Window, {});
        row("a movie: loaded", {movie}, Kind::Window, movie);
        // The .qmb comes second, so it must not turn the start into a board view.
        row("only the first file counts", {movie, qmb}, Kind::Window, movie);
        row("a .qmb: the view", {qmb}, Kind::BoardView, qmb);
        // No such file exists, so the extension alone must decide, whatever its case.
        row("a board extension in capitals", {"/none/CLIP.QIB"}, Kind::BoardView, "/none/CLIP.QIB");
        row("a board file by its magic", {File("still picture.dat")}, Kind::BoardView,
            File("still picture.dat"));
        row("--view FILE", {"--view", qmb}, Kind::BoardView, qmb);
        row("--view=FILE", {"--view=" + qmb}, Kind::BoardView, qmb);
        // Without --view this same movie opens the converter window, as the second row shows.
        row("--view on any file", {"--view", movie}, Kind::BoardView, movie);
        row("--view without a file", {"--view"}, Kind::Wrong, {});
        row("--view= without a file", {"--view="}, Kind::Wrong, {});
        // Plain arguments may hold further files that are ignored, but --view takes exactly one.
        row("--view with two files", {"--view", qmb, movie}, Kind::Wrong, {});
    }
    void argumentsChooseTheWindowOrTheBoardView() {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(QString, file);
        const StartRequest request = ReadStartArguments(arguments);
        QCOMPARE(int(request.kind), kind);
        QCOMPARE(request.file, file);
        // A problem text has to be there exactly when the request is wrong: a missing text fails
        // here, and so does one beside a usable request.
        QCOMPARE(request.problem.isEmpty(), kind != int(StartRequest::Kind::Wrong));
    }

    // name is how the window title must end, and movie tells whether more than one frame is
    // expected.
    void startOpensTheBoardViewOnTheFile_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("movie");
        QTest::newRow("--view .qia")
            << QStringList{"--view", File("still.qia")} << QStringLiteral("still.qia") << false;
        QTest::newRow("--view .qmb")
            << QStringList{"--view", File("clip.qmb")} << QStringLiteral("clip.qmb") << true;
        QTest::newRow("a .qmb as from a file manager")
            << QStringList{File("clip.qmb")} << QStringLiteral("clip.qmb") << true;
        QTest::newRow("a .qia under another name") << QStringList{File("still picture.dat")}
                                                   << QStringLiteral("still picture.dat") << false;
    }
    void startOpensTheBoardViewOnTheFile() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        QFETCH(bool, movie);
        // The window was last left with modules of 8 x 4 pixels: the view's grid.
        {
            // The values are loaded, changed and saved again, so the other dialog settings stay as
            // they were. The inner scope lets go of the store before the application opens its
            // own.
            const auto store = OpenClipvaneSettings();
            DialogSettings stored = LoadDialogSettings(*store);
            stored.job.moduleWidth = 8;
            stored.job.moduleHeight = 4;
            SaveDialogSettings(*store, stored);
        }
        QTemporaryDir program;
        QVERIFY(QDir().mkpath(program.filePath("Lang")));
        ScriptedPrompts prompts;
        CConverterApp app(prompts, ResolveToolPaths(program.path(), program.path()));
        ViewSeen seen;
        bool converterWindow = false;
        OnBoardView reader([&](CBoardViewDlg* view) {
            seen.title = view->windowTitle();
            seen.boardWidth = view->Movie().boardWidth;
            seen.boardHeight = view->Movie().boardHeight;
            seen.frames = int(view->Movie().frames.size());
            seen.problem = view->Movie().FirstProblem();
            seen.grid = view->Dots()->ModuleSize();
            // The converter window is looked for by class name among all top-level widgets, so one
            // that was made but never shown would count too.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                converterWindow = converterWindow || window->inherits("CConvertDlg");
            }
            // Closes the view on the next turn of the event loop, after this callback and the tick
            // that called it have returned. With the view as context, the call is dropped if the
            // view is destroyed first.
            QTimer::singleShot(0, view, &QWidget::close);
        });
        QCOMPARE(app.Start(arguments), 0);
        QVERIFY(!converterWindow);
        // Only the end of the title is compared, so text ahead of the file name does not matter.
        QVERIFY2(seen.title.endsWith(name), qPrintable(seen.title));
        QCOMPARE(seen.problem, QString());
        QCOMPARE(seen.boardWidth, 32);
        QCOMPARE(seen.boardHeight, 16);
        // The exact count for the movie is left open; the message prints the count that was found.
        QVERIFY2(movie ? seen.frames > 1 : seen.frames == 1,
                 qPrintable(QString::number(seen.frames)));
        // The files were made with 8x8 modules, so 8x4 can only have come from the stored
        // settings.
        QCOMPARE(seen.grid, QSize(8, 4));
        QVERIFY(prompts.Messages().isEmpty());
        // The view needs none of the window's working folders.
        QVERIFY(!QDir(program.filePath("clip")).exists());
    }

    // No window driver is set up here: Start() has to return 2 without entering a window's event
    // loop.
    void wrongArgumentsShowNothingAndExitTwo() {
        QTemporaryDir program;
        ScriptedPrompts prompts;
        CConverterApp app(prompts, ResolveToolPaths(program.path(), program.path()));
        QCOMPARE(app.Start({"--view"}), 2);
        QVERIFY(prompts.Messages().isEmpty());
        QVERIFY(!QDir(program.filePath("clip")).exists());
    }

private:
    // Only builds the path. The file need not exist yet, which the setup relies on when it names
    // its outputs.
    QString File(const char* name) const { return files_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir settingsFolder_;
    QTemporaryDir files_;
};

// The view is a widget, so main() has to create a QApplication, which QTEST_MAIN does in a program
// that uses Qt Widgets.
QTEST_MAIN(ViewStartTest)
#include "viewstart_test.moc"
