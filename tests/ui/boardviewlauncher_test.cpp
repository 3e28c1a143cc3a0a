// The converter window's ways into the board view, driven like an operator would, with the
// real tools: "Board view" after a Convert, and "Preview on board" in the background.
#include "dialogharness.h"

#include "ui/boardpreviewrunner.h"
#include "ui/boardviewdlg.h"
#include "ui/boardviewlauncher.h"

#include "texts/stringtable.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

class BoardViewLauncherTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir settingsFolder_;

    // A 1 s movie of 25 frames, 160 x 120.
    static QString SmallMovie(const DialogHarness& h) {
        return h.MakeMedia(QStringLiteral("small.mp4"), {"-i", "testsrc2=size=160x120:rate=25",
                                                         "-t", "1", "-pix_fmt", "yuv420p"});
    }

    static CBoardViewDlg* View(const DialogHarness& h) {
        return h.dialog->findChild<CBoardViewDlg*>(QStringLiteral("boardView"));
    }

private slots:
    void initTestCase() { UseTemporarySettings(settingsFolder_); }
    void init() { OpenClipvaneSettings()->clear(); }

    void boardViewOpensOnTheFileJustWritten() {
        DialogHarness h;
        h.Open();
        auto* boardView = h.Find<QPushButton>("boardViewButton");
        QVERIFY(!boardView->isVisible());
        h.Load(SmallMovie(h));
        const QString output = h.folder.filePath(QStringLiteral("written.qmd"));
        QTest::mouseClick(h.Find<QWidget>("qmdRadio"), Qt::LeftButton);
        h.prompts.AnswerNextFileDialog(output);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QVERIFY(QFile::exists(output));
        QVERIFY(boardView->isVisible());
        QCOMPARE(boardView->text(), QStringLiteral("보드 보기"));

        QTest::mouseClick(boardView, Qt::LeftButton);
        CBoardViewDlg* view = View(h);
        QVERIFY(view != nullptr && view->isVisible());
        QCOMPARE(view->windowTitle(), QStringLiteral("보드 보기 - written.qmd"));
        QVERIFY2(view->Movie().FirstProblem().isEmpty(), qPrintable(view->Movie().FirstProblem()));
        QCOMPARE(view->Movie().boardWidth, 128);
        QCOMPARE(int(view->Movie().frames.size()), 30); // 1 s at 25 fps written at 30 fps
    }

    void previewOnBoardPlaysATrialAndTheNewestRequestReplacesIt() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        h.Load(SmallMovie(h));
        auto* preview = h.Find<QPushButton>("previewOnBoardButton");
        QCOMPARE(preview->accessibleName(), QStringLiteral("보드 미리 보기"));
        const QStringList before = QDir(h.folder.path()).entryList(QDir::Files);

        QTest::mouseClick(preview, Qt::LeftButton);
        CBoardViewDlg* view = View(h);
        QVERIFY(view != nullptr);
        QCOMPARE(view->findChild<QLabel*>("infoLabel")->text(),
                 QStringLiteral("보드 미리 보기를 만드는 중입니다..."));
        // The trial runs in the background: the window takes the next setting meanwhile.
        QVERIFY(dialog.findChild<BoardViewLauncher*>()->Runner().Busy());
        h.Type("modulesAcrossEdit", QStringLiteral("4"));
        // The view plays the newest trial from its first decoded picture on; the rest follow.
        BoardPreviewRunner& runner = dialog.findChild<BoardViewLauncher*>()->Runner();
        QList<int> shownAtFirstFrame;
        // Connected after the launcher: it has shown the picture when this runs.
        connect(&runner, &BoardPreviewRunner::FirstFrame, this,
                [&] { shownAtFirstFrame << static_cast<int>(view->Movie().frames.size()); });
        QTest::mouseClick(preview, Qt::LeftButton); // asked again with a new setting
        QTRY_VERIFY_WITH_TIMEOUT(!runner.Busy(), 30000);
        QCOMPARE(shownAtFirstFrame, QList<int>{1});
        QVERIFY(view->Playback().Playing());
        QCOMPARE(view->Movie().boardWidth, 64);
        QVERIFY2(view->Movie().FirstProblem().isEmpty(), qPrintable(view->Movie().FirstProblem()));
        // 1 s at the job's 30 fps, less the stream's first group of two.
        QCOMPARE(int(view->Movie().frames.size()), 28);
        QCOMPARE(view->windowTitle(), QStringLiteral("보드 보기 - 보드 미리 보기"));
        // No output, no thumbnail, nothing beside the source.
        QCOMPARE(QDir(h.folder.path()).entryList(QDir::Files), before);
        QVERIFY(!h.Find<QPushButton>("boardViewButton")->isVisible());
    }

    // A trial of a source longer than the trial says it holds the first seconds, in the title
    // and in the frame counter; a shorter source's trial is the whole source and says nothing.
    void previewOnBoardOfALongSourceSaysItHoldsTheFirstFiveSeconds() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        h.Load(h.MakeMedia(QStringLiteral("six.mp4"), {"-i", "testsrc2=size=160x120:rate=10", "-t",
                                                       "6", "-pix_fmt", "yuv420p"}));
        QTest::mouseClick(h.Find<QWidget>("qmdRadio"), Qt::LeftButton);
        QTest::mouseClick(h.Find<QPushButton>("previewOnBoardButton"), Qt::LeftButton);
        BoardPreviewRunner& runner = dialog.findChild<BoardViewLauncher*>()->Runner();
        QTRY_VERIFY_WITH_TIMEOUT(!runner.Busy(), 30000);
        CBoardViewDlg* view = View(h);
        QVERIFY(view != nullptr);
        QCOMPARE(view->windowTitle(), QStringLiteral("보드 보기 - 보드 미리 보기 (처음 5초)"));
        QTest::mouseClick(view->findChild<QPushButton*>("playButton"), Qt::LeftButton); // pause
        QVERIFY(!view->Playback().Playing());
        const QString counter = view->findChild<QLabel*>("frameLabel")->text();
        QVERIFY2(counter.startsWith(QStringLiteral("프레임 ")) &&
                     counter.endsWith(QStringLiteral(" / 150 (처음 5초)")),
                 qPrintable(counter));
        // The whole counter fits the label's fixed width.
        QLabel* label = view->findChild<QLabel*>("frameLabel");
        QVERIFY(label->fontMetrics().horizontalAdvance(counter) <= label->width());

        // The board view of a written file names the file alone again.
        const QString output = h.folder.filePath(QStringLiteral("six.qmd"));
        h.prompts.AnswerNextFileDialog(output);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QTest::mouseClick(h.Find<QPushButton>("boardViewButton"), Qt::LeftButton);
        QCOMPARE(view->windowTitle(), QStringLiteral("보드 보기 - six.qmd"));
        QTest::mouseClick(view->findChild<QPushButton*>("playButton"), Qt::LeftButton);
        QVERIFY(!view->findChild<QLabel*>("frameLabel")->text().contains(QStringLiteral("5초")));
    }

    // Without a source, Preview on board opens no view and says what Convert says.
    void previewOnBoardWithoutASourceSaysWhatConvertSays() {
        DialogHarness h;
        h.Open();
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QCOMPARE(h.prompts.Messages().size(), 1);
        const ScriptedPrompts::Message convert = h.prompts.Messages().front();

        // The launcher on a window of its own, with prompts of its own.
        QWidget window;
        QWidget above(&window);
        above.setGeometry(0, 0, 100, 20);
        ScriptedPrompts prompts;
        const ToolPaths paths;
        const MediaInfo media;
        BoardViewLauncher launcher(
            &window, &above, paths, media, [] { return std::optional(ConvertParams{}); }, &prompts);
        window.show();
        QTest::mouseClick(launcher.PreviewButton(), Qt::LeftButton);
        QCOMPARE(prompts.Messages().size(), 1);
        const ScriptedPrompts::Message preview = prompts.Messages().front();
        QCOMPARE(preview.caption, convert.caption);
        QCOMPARE(preview.text, convert.text);
        QCOMPARE(preview.icon, convert.icon);
        QCOMPARE(preview.text, StringText(MessageId::NoSourceLoaded));
        QVERIFY(window.findChild<CBoardViewDlg*>() == nullptr);
        QVERIFY(!launcher.Runner().Busy());
    }
};

QTEST_MAIN(BoardViewLauncherTest)
#include "boardviewlauncher_test.moc"
