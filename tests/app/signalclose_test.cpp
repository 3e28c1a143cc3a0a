// The converter window on SIGTERM, SIGHUP and SIGINT during a conversion: the close with the stop
// question answered yes. The tool ends, neither the output nor its thumbnail appears, the job's
// work folder goes, the settings are saved and the window's run ends with 0.
#include "app/converterapp.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "ui/convertdlg.h"
#include "widgets/scriptedprompts.h"

#include "onloaded.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Calls `act` once `path` exists; the timer serves the event loops the conversion waits in.
class OnFile {
public:
    OnFile(const QString& path, std::function<void()> act) : path_(path), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QFile::exists(path_)) {
                timer_.stop();
                act_();
            }
        });
        timer_.start(10);
    }

private:
    QString path_;
    std::function<void()> act_;
    QTimer timer_;
};

// A missing entry or a zombie counts as ended. The state letter stands two characters behind the
// parenthesis that closes the command name, as the S in "412 (tool) S 1"; the last one is searched
// for because the name may hold parentheses itself.
bool ProcessRuns(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line[close + 2] != 'Z';
}

} // namespace

// Each row runs the whole application inside the test process. The convert click starts the
// encode, the wrapper script holds it, the file that shows the hold triggers the signal, and the
// checks follow once Run has returned.
class SignalCloseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(settingsFolder_.isValid());
        // Only QSettings objects created after this call use the temporary folder, so it comes
        // before the first is opened.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
        QVERIFY(sources_.isValid());
        movie_ = sources_.filePath(QStringLiteral("movie.mp4"));
        QProcess ffmpeg;
        // One second, 25 frames, is enough: the gate keeps the conversion open, not the length of
        // the clip.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25",
                      "-t", "1", "-pix_fmt", "yuv420p", movie_});
        QVERIFY(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    }

    void signalDuringAConversionClosesAsAnsweredYes_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void signalDuringAConversionClosesAsAnsweredYes() {
        QFETCH(int, signal);
        // The rows share one settings folder, so what an earlier row saved there is cleared first.
        OpenClipvaneSettings()->clear();
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
        QTemporaryDir program;
        QTemporaryDir out;
        QVERIFY(program.isValid() && out.isValid());
        // ffmpeg beside the program: the real one, except for the job's own encode into its work
        // folder, which holds at a gate that stays shut.
        const QString gate = program.filePath(QStringLiteral("gate"));
        const QString toolPid = program.filePath(QStringLiteral("tool.pid"));
        const QString realFfmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QVERIFY(!realFfmpeg.isEmpty());
        QFile wrapper(program.filePath(QStringLiteral("ffmpeg")));
        QVERIFY(wrapper.open(QIODevice::WriteOnly));
        // exec keeps the shell's process ID, so the number written by echo is that of the held
        // tool. Calls without a work folder argument leave the loop and reach the real ffmpeg with
        // their arguments unchanged. The four values are filled in by one arg call, so a percent
        // sign in a path is not taken for a placeholder.
        wrapper.write(QStringLiteral("#!/bin/sh\n"
                                     "for a in \"$@\"; do\n"
                                     "  case \"$a\" in */clip/temp/*)\n"
                                     "    echo $$ >'%1'; exec '%2' 'gate=%3';;\n"
                                     "  esac\n"
                                     "done\n"
                                     "exec '%4' \"$@\"\n")
                          .arg(toolPid, QStringLiteral(TOOLCHILD_PATH), gate, realFfmpeg)
                          .toUtf8());
        // Closed before use: this flushes the script, and Linux does not execute a file that is
        // open for writing.
        wrapper.close();
        QVERIFY(wrapper.setPermissions(wrapper.permissions() | QFileDevice::ExeOwner));
        for (const char* tool : {"nalspan", "qzip"}) {
            QVERIFY(QFile::copy(QStringLiteral(CLIPVANE_BIN_DIR "/") + tool,
                                program.filePath(QString::fromLatin1(tool))));
        }

        const QString output = out.filePath(QStringLiteral("held.qmb"));
        ScriptedPrompts prompts;
        prompts.AnswerNextFileDialog(output);
        const ToolPaths paths = ResolveToolPaths(program.path(), program.path());
        CConverterApp app(prompts, paths);
        bool signalled = false;
        // Both watchers are set up before Run, which blocks, and tick in its event loops. The
        // signal goes to the test's own process, since the application runs there.
        OnFile whenHeld(gate + QStringLiteral(".waiting"),
                        [&] { signalled = ::kill(::getpid(), signal) == 0; });
        OnLoaded convert(movie_, [](CConvertDlg* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>("convertButton"), Qt::LeftButton);
        });
        QCOMPARE(app.Run(movie_), 0);

        // A run that ended with 0 before the signal was sent would prove nothing.
        QVERIFY(signalled);
        QFile pidFile(toolPid);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
        QVERIFY(pid > 0);
        // Asked once, without waiting: the tool has to be gone by the time Run returns.
        QVERIFY2(!ProcessRuns(pid), "the held tool still runs");
        QVERIFY(!QFile::exists(output));
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("held.bmp"))));
        // An absent folder also gives an empty list, so only leftover entries fail here.
        QCOMPARE(QDir(paths.clipTempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        // Saved on the way out: the output folder this run chose.
        QCOMPARE(LoadDialogSettings(*OpenClipvaneSettings()).lastOutputFolder,
                 QDir::fromNativeSeparators(out.path()));
        QVERIFY(prompts.Messages().isEmpty());
        QVERIFY(prompts.Questions().isEmpty());
    }

private:
    QTemporaryDir settingsFolder_;
    QTemporaryDir sources_;
    QString movie_;
};

QTEST_MAIN(SignalCloseTest)
#include "signalclose_test.moc"
