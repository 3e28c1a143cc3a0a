// What the window says about sources and boards the operator should know about: a file of
// sound alone, a movie that reads short, a board that plays only every n-th frame.
#include "dialogharness.h"

#include "texts/stringtable.h"

#include <QLabel>
#include <QRadioButton>

class SourceNotesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseTemporarySettings(settings_); }

    void soundWithoutPictureIsRefusedAsSuch() {
        DialogHarness h;
        h.Open();
        // A sine tone gives the file an audio stream and no video stream.
        h.Load(h.MakeMedia(QStringLiteral("sound.mpa"), {"-i", "sine=duration=0.3"}));
        QCOMPARE(h.prompts.Messages().size(), 1);
        QCOMPARE(h.prompts.Messages()[0].text, StringText(MessageId::NoPicture));
    }

    void aTruncatedMovieLoadsAndTheInfoLineSaysHowMuch() {
        DialogHarness h;
        h.Open();
        // The noise keeps frames from compressing to almost nothing, so cutting the file in half
        // loses real frames. With faststart the index sits at the front and survives the cut, so
        // the movie still opens and states its full 4 seconds.
        const QString whole =
            h.MakeMedia(QStringLiteral("whole.mp4"),
                        {"-i", "testsrc2=size=96x64:rate=25:duration=4,noise=alls=30:allf=t",
                         "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
        QFile file(whole);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
        file.close();
        h.Load(whole);
        QVERIFY2(h.prompts.Messages().isEmpty(), qPrintable(h.prompts.Messages().value(0).text));
        const QString info = h.Find<QLabel>("infoText")->text();
        QVERIFY2(info.startsWith(QStringLiteral("소스 W:96,H:64 x 1.0 샘플 W:96,H:64  ")),
                 qPrintable(info));
        // How much can be read depends on the encoder, so the expected note takes the measured
        // seconds, rounded to one decimal.
        const QString note = QStringLiteral("4.0초 중 %1초만 읽을 수 있었습니다")
                                 .arg(h.media.readSeconds, 0, 'f', 1);
        // Keeps the note from matching trivially: the load must be flagged as short and must have
        // read clearly less than the 4 seconds.
        QVERIFY2(h.media.shortRead && h.media.readSeconds < 3.0, qPrintable(info));
        QVERIFY2(info.endsWith(note), qPrintable(info));
    }

    void aBoardThatSkipsFramesSaysWhatItPlays() {
        DialogHarness h;
        h.Open();
        h.Load(h.MakeMovie());
        h.Type("modulesAcrossEdit", QStringLiteral("16"));
        h.Type("modulesDownEdit", QStringLiteral("8"));
        QTest::mouseClick(h.Find<QRadioButton>("qmdRadio"), Qt::LeftButton);
        const QString output = h.folder.filePath(QStringLiteral("out.qmd"));
        // Queued before the click, because the conversion asks for its output path while the click
        // is being handled.
        h.prompts.AnswerNextFileDialog(output);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        // Checked first, so that a refused job fails with its own message and not with a missing
        // note. The note's 15 fps at every 2nd frame means a job of 30 fps.
        QVERIFY2(h.prompts.Messages().isEmpty(), qPrintable(h.prompts.Messages().value(0).text));
        // The note follows the size on the result line, before its folder link.
        QVERIFY2(
            h.Find<QLabel>("statusText")
                ->text()
                .contains(QStringLiteral(" KB  보드는 2번째 프레임마다 재생합니다: 15 fps&nbsp;")),
            qPrintable(h.Find<QLabel>("statusText")->text()));
    }

private:
    QTemporaryDir settings_;
};

QTEST_MAIN(SourceNotesTest)
#include "sourcenotes_test.moc"
