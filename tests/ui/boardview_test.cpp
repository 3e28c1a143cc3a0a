// The board view driven like an operator would: on files that clipvane-cli convert made from
// sources that ffmpeg's lavfi generates here, compared with what clipvane-cli decode writes, and
// on files built from their layouts (damaged ones among them).
#include "boardfilefixtures.h"
#include "ui/boarddotswnd.h"
#include "ui/boardviewdlg.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kCli = QStringLiteral(CLI_PATH);

// Waits up to two minutes; a timeout, a failed start or a non-zero exit gives false, with the
// tool's error output in the test log, and the callers turn that into a failed check.
bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(u' ')),
                 p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// A fixture that can't be written ends the program through qFatal, so the returned path needs no
// check. The QFile closes, and so flushes, before the caller opens the path.
QString WriteFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// Three 32 x 16 frames, each built from a different last argument, at 100 ms a frame: hence the
// 0:00.30 total the time label is checked for.
QByteArray ThreeFrameQmd() {
    QList<QByteArray> frames;
    for (int i = 0; i < 3; ++i) {
        frames.append(SixBitFrame(32, 16, 4, i));
    }
    return BuildFrameSequenceFile(true, 32, 16, frames, 100);
}

// Ends the program when the control is missing or of another type, so callers use the result
// without a null check.
template <typename T> T* Child(const QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(QLatin1String(name));
    if (w == nullptr) {
        qFatal("no control %s", name);
    }
    return w;
}

// What the dots widget shows, at the size it has.
QImage Shown(CBoardDotsWnd* dots) {
    // Both sides of a picture comparison are brought to RGB32, as QImages of different formats
    // don't compare equal.
    return dots->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class BoardViewTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests: the first row that needs still.png or clip.mp4 makes it and later rows
    // reuse it.
    QTemporaryDir folder_;

private slots:
    void framesEqualTheDecodedPicturesPixelForPixel_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("still");
        QTest::newRow("qmb") << "clip.qmb" << false;
        QTest::newRow("qma") << "clip.qma" << false;
        QTest::newRow("qmd") << "clip.qmd" << false;
        QTest::newRow("qia") << "still.qia" << true;
        QTest::newRow("qib") << "still.qib" << true;
    }

    void framesEqualTheDecodedPicturesPixelForPixel() {
        QFETCH(QString, output);
        QFETCH(bool, still);
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty()) {
            QSKIP("ffmpeg is needed to make the sources");
        }
        const QString source =
            folder_.filePath(still ? QStringLiteral("still.png") : QStringLiteral("clip.mp4"));
        if (!QFile::exists(source)) {
            const QStringList make =
                still ? QStringList{"-f", "lavfi", "-i", "testsrc2=size=160x120", "-frames:v", "1"}
                      : QStringList{"-f",       "lavfi",
                                    "-i",       "testsrc2=size=160x120:rate=25:duration=0.5",
                                    "-pix_fmt", "yuv420p"};
            QVERIFY(Run(ffmpeg, QStringList{"-v", "error", "-y"} + make + QStringList{source}));
        }
        const QString file = folder_.filePath(output);
        // 3 x 15 by 2 x 9 gives a board of 45 x 18, the size the dots widget gets below.
        QVERIFY(Run(kCli, {"convert", source, file, "--modules", "3x2", "--module-size", "15x9"}));
        const QString decoded = folder_.filePath(output + QStringLiteral("-decoded"));
        QVERIFY(Run(kCli, {"decode", file, decoded}));

        CBoardViewDlg view;
        view.show();
        view.OpenFile(file, ffmpeg);
        QVERIFY2(view.Movie().FirstProblem().isEmpty(), qPrintable(view.Movie().FirstProblem()));
        const auto& frames = view.Movie().frames;
        // The view must have as many frames as decode wrote PNG files; otherwise the loop below
        // would compare too few.
        QCOMPARE(int(frames.size()),
                 int(QDir(decoded).entryList({QStringLiteral("*.png")}, QDir::Files).size()));
        QVERIFY(!frames.empty());
        // The click turns the module grid off, since its lines would differ from the decoded
        // pictures.
        QTest::mouseClick(Child<QCheckBox>(view, "gridCheck"), Qt::LeftButton);
        CBoardDotsWnd* dots = view.Dots();
        dots->setFixedSize(45, 18); // one screen pixel per board pixel
        if (!still) {
            QTest::mouseClick(Child<QPushButton>(view, "playButton"), Qt::LeftButton); // pause
            QVERIFY(!view.Playback().Playing());
        }
        // Each frame is looked up by its own number instead of the loop's count, so number 7 is
        // compared with frame_0007.png wherever the view starts. The forward step after the last
        // frame goes round the loop and does no harm.
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const BoardMovieFrame* shown = view.Playback().Frame();
            QVERIFY(shown != nullptr);
            const QString name =
                still ? QStringLiteral("picture.png")
                      : QStringLiteral("frame_%1.png").arg(shown->number, 4, 10, QLatin1Char('0'));
            const QImage expected(QDir(decoded).filePath(name));
            QVERIFY2(!expected.isNull(), qPrintable(name));
            QCOMPARE(Shown(dots), expected.convertToFormat(QImage::Format_RGB32));
            if (!still) {
                QTest::mouseClick(Child<QPushButton>(view, "forwardButton"), Qt::LeftButton);
            }
        }
    }

    void pauseAndStepMoveOneFrameRoundTheLoop() {
        const QString file = WriteFile(folder_, QStringLiteral("three.qmd"), ThreeFrameQmd());
        CBoardViewDlg view;
        view.show();
        view.OpenFile(file, {});
        QVERIFY(view.Playback().Playing());
        auto* play = Child<QPushButton>(view, "playButton");
        auto* frameLabel = Child<QLabel>(view, "frameLabel");
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(!view.Playback().Playing());
        QCOMPARE(play->text(), QStringLiteral("재생"));
        // Playback may have been paused on any of the three frames. An index of 2 takes two steps
        // back to reach frame 1; an index of 0 takes none.
        const int paused = view.Playback().Index();
        QTest::qWait(350); // more than three frame periods: a paused view stays
        QCOMPARE(view.Playback().Index(), paused);

        auto* back = Child<QPushButton>(view, "backButton");
        auto* forward = Child<QPushButton>(view, "forwardButton");
        const int first = paused; // step to frame 1 first
        for (int i = 0; i < first; ++i) {
            QTest::mouseClick(back, Qt::LeftButton);
        }
        QCOMPARE(frameLabel->text(), QStringLiteral("프레임 1 / 3"));
        QCOMPARE(Child<QLabel>(view, "timeLabel")->text(), QStringLiteral("0:00.00 / 0:00.30"));
        QTest::mouseClick(back, Qt::LeftButton); // round the loop to the last
        QCOMPARE(frameLabel->text(), QStringLiteral("프레임 3 / 3"));
        // The label gives the time at which the frame starts: two frames of 100 ms come before
        // frame 3.
        QCOMPARE(Child<QLabel>(view, "timeLabel")->text(), QStringLiteral("0:00.20 / 0:00.30"));
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(frameLabel->text(), QStringLiteral("프레임 1 / 3"));
        QTest::keyClick(&view, Qt::Key_Right);
        QCOMPARE(frameLabel->text(), QStringLiteral("프레임 2 / 3"));

        QTest::keyClick(&view, Qt::Key_Space); // plays on from frame 2
        QVERIFY(view.Playback().Playing());
        QCOMPARE(play->text(), QStringLiteral("일시 정지"));
        // Index 1 is frame 2, so any other index shows that playback moved on from it.
        QTRY_VERIFY(view.Playback().Index() != 1);
    }

    // The view opens with the picture focused, and Space pauses and plays wherever the focus is,
    // without pressing the control that has it.
    void theViewOpensOnThePictureAndSpacePausesFromAnyControl() {
        const QString file = WriteFile(folder_, QStringLiteral("space.qmd"), ThreeFrameQmd());
        QWidget owner;
        CBoardViewDlg* view = CBoardViewDlg::ShowFor(&owner, QSize(4, 4));
        // Keyboard focus is only settled in an active window, so the focus checks wait for that.
        QVERIFY(QTest::qWaitForWindowActive(view));
        view->OpenFile(file, {});
        QCOMPARE(view->focusWidget(), static_cast<QWidget*>(view->Dots()));
        auto* grid = Child<QCheckBox>(*view, "gridCheck");
        auto* round = Child<QCheckBox>(*view, "roundCheck");
        const bool gridShown = grid->isChecked();
        const bool roundDots = round->isChecked();
        bool playing = view->Playback().Playing();
        QVERIFY(playing);
        // Each press flips the state, starting from playing: presses one, three and five pause,
        // two, four and six play. The fifth is on backButton, so the unchanged index after it
        // shows that Space didn't press the button.
        for (const char* name :
             {"boardDots", "gridCheck", "roundCheck", "playButton", "backButton", "boardDots"}) {
            QWidget* focus = Child<QWidget>(*view, name);
            focus->setFocus(Qt::TabFocusReason);
            QCOMPARE(view->focusWidget(), focus);
            const int frame = view->Playback().Index();
            QTest::keyClick(focus, Qt::Key_Space);
            playing = !playing;
            QVERIFY2(view->Playback().Playing() == playing, name);
            if (!playing) {
                QCOMPARE(view->Playback().Index(), frame); // not stepped back
            }
            QVERIFY2(grid->isChecked() == gridShown, name);
            QVERIFY2(round->isChecked() == roundDots, name);
        }
        // Made on the heap by ShowFor; deleted while its owner still exists.
        delete view;
    }

    void aDamagedFileShowsItsReadableFramesAndNamesTheProblem() {
        QByteArray file = ThreeFrameQmd();
        // Cutting 30 bytes leaves the first two frames whole and the third unreadable, which the
        // message counts from 1 as frame 3.
        file.chop(30); // into the last chunk
        CBoardViewDlg view;
        view.show();
        view.OpenFile(WriteFile(folder_, QStringLiteral("cut.qmd"), file), {});
        QCOMPARE(int(view.Movie().frames.size()), 2);
        auto* problem = Child<QLabel>(view, "problemLabel");
        QVERIFY(problem->isVisible());
        QVERIFY2(problem->text().startsWith(QStringLiteral("문제: frame 3:")),
                 qPrintable(problem->text()));
        QVERIFY(!view.Dots()->Picture().isNull());

        // The text is 21 bytes long: it starts with the magic but ends well before the 64 bytes of
        // a header.
        view.OpenFile(WriteFile(folder_, QStringLiteral("junk.qmd"), "QMD1 but nothing more"), {});
        QVERIFY(view.Movie().frames.empty());
        QCOMPARE(problem->text(),
                 QStringLiteral("문제: the file is 21 bytes, shorter than its 64-byte header"));
        QVERIFY(!Child<QPushButton>(view, "playButton")->isEnabled());
        QCOMPARE(Child<QLabel>(view, "frameLabel")->text(),
                 QStringLiteral("읽을 수 있는 프레임이 없습니다"));
    }

    void gridAndDotShapeAreSwitchable() {
        CBoardViewDlg view;
        view.show();
        view.OpenFile(WriteFile(folder_, QStringLiteral("grid.qia"),
                                BuildStillFile(false, 4, 2, SolidRgb565(4, 2, 0xFFFF))),
                      {});
        // The 4 x 2 board of white dots is split into two modules of 2 x 2. At 48 x 24 each dot
        // has a cell of 12 x 12 pixels, so the first module covers x = 0 to 23 and its grid line
        // lies on 23, the last column of the second cell.
        view.SetModuleSize(QSize(2, 2));
        CBoardDotsWnd* dots = view.Dots();
        dots->setFixedSize(48, 24); // pitch 12
        QCOMPARE(dots->Layout().pitch, 12);
        const QRgb white = qRgb(255, 255, 255);
        const QRgb black = qRgb(0, 0, 0);
        // Round dots: a cell's corner is black, its centre lit; the grid runs through x = 23.
        QImage shown = Shown(dots);
        QCOMPARE(shown.pixel(0, 0), black);
        QCOMPARE(shown.pixel(5, 5), white);
        QCOMPARE(shown.pixel(23, 5), QRgb(kModuleGridColour));
        QTest::mouseClick(Child<QCheckBox>(view, "roundCheck"), Qt::LeftButton);
        QCOMPARE(dots->Shape(), DotShape::Square);
        shown = Shown(dots);
        QCOMPARE(shown.pixel(0, 0), white);
        QCOMPARE(shown.pixel(11, 5), black); // the gap between two dots
        QTest::mouseClick(Child<QCheckBox>(view, "gridCheck"), Qt::LeftButton);
        QCOMPARE(Shown(dots).pixel(23, 5), black);
        // A wider area keeps the board's aspect: the board is centred with black beside it.
        dots->setFixedSize(100, 24);
        // 48 of the 100 pixels belong to the board, so (100 - 48) / 2 = 26 are left on each side;
        // x = 10 lies in that black margin.
        QCOMPARE(dots->Layout().target, QRect(26, 0, 48, 24));
        QCOMPARE(Shown(dots).pixel(10, 10), black);
    }

    void controlsHaveAccessibleNames() {
        CBoardViewDlg view;
        QVERIFY(!view.accessibleName().isEmpty());
        // Walks the real child widgets, so a control added later is checked too, and the message
        // gives the object name of one without a name.
        for (QWidget* w : view.findChildren<QWidget*>()) {
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<QLabel*>(w) || qobject_cast<CBoardDotsWnd*>(w)) {
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            }
        }
    }
};

QTEST_MAIN(BoardViewTest)
#include "boardview_test.moc"
