// Loading a source in the main dialog while ffmpeg still writes its frames, with the real tools:
// the preview plays what has arrived, the crop can be set, Convert waits, and a cancelled or
// failed load gives the previous source back.
#include "dialogharness.h"

#include "engine/base/bytes.h"
#include "engine/media/sourceload.h"
#include "texts/stringtable.h"
#include "ui/croppreviewwnd.h"

#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTranslator>

#include <functional>

namespace {

// What the dialog showed while a load ran, sampled every few milliseconds.
struct Sample {
    bool loading = false;
    QString info;
    QSize shown; // the size of the frame on show; empty before the first
    int fileAsks = 0;
};

// Samples the dialog from the event loops the load runs, and calls `act` on every sample.
class Sampler {
public:
    Sampler(DialogHarness& h, std::function<void(const Sample&)> act)
        : h_(h), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            Sample s;
            s.loading = h_.dialog->IsLoading();
            s.info = h_.Find<QLabel>("infoText")->text();
            s.shown = h_.Find<CCropPreviewWnd>("preview")->ShownFrame().size();
            s.fileAsks = static_cast<int>(h_.prompts.FileAsks().size());
            samples.push_back(s);
            if (act_) {
                act_(s);
            }
        });
        timer_.start(5);
    }
    std::vector<Sample> samples;

private:
    DialogHarness& h_;
    std::function<void(const Sample&)> act_;
    QTimer timer_;
};

// "loading: 1,234 of 18,000 frames" as the English texts give it: the two numbers, or -1.
std::pair<int, int> LoadingCounts(const QString& info) {
    static const QRegularExpression line(
        QStringLiteral("^loading: ([0-9,]+) of ([0-9,]+) frames$"));
    const QRegularExpressionMatch m = line.match(info);
    if (!m.hasMatch()) {
        return {-1, -1};
    }
    return {m.captured(1).remove(u',').toInt(), m.captured(2).remove(u',').toInt()};
}

QRect AsRect(const Edges& e) {
    return QRect(e.left, e.top, e.Width(), e.Height());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray FramesOf(const QString& folder) {
    QByteArray all;
    const int count = CountPreviewFrames(folder);
    for (int n = 1; n <= count; ++n) {
        QFile frame(PreviewFramePath(folder, n));
        frame.open(QIODevice::ReadOnly);
        all += frame.readAll();
    }
    return all;
}

} // namespace

class ProgressiveLoadTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir settingsFolder_;
    QTranslator english_;

    // 150 frames of 1280 x 720: a preview of 320 x 180, long enough to watch it arrive.
    static QString MakeLongClip(const DialogHarness& h) {
        return h.MakeMedia(QStringLiteral("long.mp4"),
                           {"-i", "testsrc2=size=1280x720:rate=25", "-t", "6", "-pix_fmt",
                            "yuv420p", "-c:v", "libx264", "-preset", "ultrafast"});
    }

private slots:
    void initTestCase() {
        UseTemporarySettings(settingsFolder_);
        QVERIFY(english_.load(QStringLiteral(CLIPVANE_BIN_DIR "/Lang/ClipvaneEng.qm")));
        QCoreApplication::installTranslator(&english_);
    }

    void aLongClipPlaysWhileItLoadsAndConvertWaits() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        QTest::mouseClick(h.Find<QRadioButton>("qmaRadio"), Qt::LeftButton);
        const QString clip = MakeLongClip(h);
        const QString output = h.folder.filePath("long.qma");
        auto* preview = h.Find<CCropPreviewWnd>("preview");

        bool acted = false;
        QRect cropDuringLoad;
        Sampler sampler(h, [&](const Sample& s) {
            if (acted || !s.loading || s.shown.isEmpty()) {
                return;
            }
            // Frames are on show: draw a crop with a rubber band below the picture's top
            // edge and press Convert, both while ffmpeg still writes.
            acted = true;
            const QPoint origin = preview->contentsRect().topLeft();
            QTest::mousePress(preview, Qt::LeftButton, {}, origin + QPoint(60, 10));
            QTest::mouseMove(preview, origin + QPoint(120, 100));
            QTest::mouseMove(preview, origin + QPoint(200, 150));
            QTest::mouseRelease(preview, Qt::LeftButton, {}, origin + QPoint(200, 150));
            cropDuringLoad = AsRect(preview->CropRect());
            QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        });
        h.prompts.AnswerNextFileDialog(clip);
        h.prompts.AnswerNextFileDialog(output);
        QTest::mouseClick(h.Find<QWidget>("fileButton"), Qt::LeftButton);

        QVERIFY2(h.prompts.Messages().isEmpty(), qPrintable(h.prompts.Messages().value(0).text));
        QVERIFY(acted);
        // Frames were shown before the extraction ended, and the count grew.
        std::vector<int> arrived;
        int promised = 0;
        for (const Sample& s : sampler.samples) {
            if (!s.loading) {
                continue;
            }
            const auto [count, total] = LoadingCounts(s.info);
            if (count < 0) {
                QVERIFY2(arrived.empty(), qPrintable(s.info)); // only the probe comes first
                continue;
            }
            promised = total;
            if (!s.shown.isEmpty() && (arrived.empty() || count > arrived.back())) {
                arrived.push_back(count);
            }
            QCOMPARE(s.fileAsks, 1); // Convert asks nothing before the load ends
        }
        QCOMPARE(promised, 150);
        QVERIFY2(arrived.size() >= 2, "the count grew while frames were on show");
        QVERIFY(arrived.front() >= 1 && arrived.front() < 150);

        // Convert ran once the load had ended, on every frame, with the crop drawn meanwhile.
        QCOMPARE(h.prompts.FileAsks().size(), 2);
        QCOMPARE(h.media.frameCount, 150);
        const QByteArray file = ReadAll(output);
        QVERIFY(file.size() > 64);
        // 6 s at 25 fps written at 30 fps.
        QCOMPARE(GetLe32(reinterpret_cast<const std::uint8_t*>(file.constData() + 12)), 180u);
        QVERIFY(cropDuringLoad != QRect(0, 0, 320, 180));
        const CropRect crop = dialog.Snapshot().crop;
        QCOMPARE(QRect(int(crop.x), int(crop.y), int(crop.width), int(crop.height)),
                 cropDuringLoad);
        QCOMPARE(h.Find<QLabel>("infoText")->text(),
                 QStringLiteral("Source W:1280,H:720 x 0.3 Sample W:320,H:180"));
        QVERIFY(!QFileInfo::exists(h.paths.clipFolder.chopped(1) + ".incoming"));
    }

    void aCancelledOrFailedLoadLeavesThePreviousSource_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled while frames arrive") << true;
        QTest::newRow("failed: the probe passes, no frame decodes") << false;
    }
    void aCancelledOrFailedLoadLeavesThePreviousSource() {
        QFETCH(bool, cancel);
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        // The previous source: 50 frames at a preview of 320 x 240.
        const QString first =
            h.MakeMedia(QStringLiteral("first.mp4"),
                        {"-i", "testsrc2=size=640x480:rate=25", "-t", "2", "-pix_fmt", "yuv420p"});
        h.Load(first);
        QVERIFY(h.prompts.Messages().isEmpty());
        const ConvertParams before = dialog.Snapshot();
        const QString infoBefore = h.Find<QLabel>("infoText")->text();
        const QByteArray framesBefore = FramesOf(h.paths.clipFolder);
        QCOMPARE(CountPreviewFrames(h.paths.clipFolder), 50);

        QString next;
        if (cancel) {
            next = MakeLongClip(h);
        } else {
            // Header first, then only the start of the pictures: ffprobe reads it, ffmpeg
            // decodes nothing.
            const QString whole = h.MakeMedia(QStringLiteral("whole.mp4"),
                                              {"-i", "testsrc2=size=1280x720:rate=25", "-t", "2",
                                               "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
            QByteArray bytes = ReadAll(whole);
            bytes.truncate(bytes.indexOf("mdat") + 4 + 64);
            next = h.folder.filePath("cut.mp4");
            QFile cut(next);
            QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(bytes) == bytes.size());
        }
        bool begun = false;
        bool stagedFramesShown = false;
        Sampler sampler(h, [&](const Sample& s) {
            if (!s.loading) {
                return;
            }
            begun = begun || LoadingCounts(s.info).first >= 0;
            if (cancel && s.shown == QSize(320, 180) && !stagedFramesShown) {
                stagedFramesShown = true; // the new source's frames play: cancel now
                QTest::keyClick(h.dialog.get(), Qt::Key_Escape);
            }
        });
        h.Load(next);

        QVERIFY(begun);
        QVERIFY(h.dialog->isVisible());
        QVERIFY(!dialog.IsLoading());
        if (cancel) {
            QVERIFY(stagedFramesShown);
            QVERIFY(h.prompts.Messages().isEmpty());
            QCOMPARE(dialog.Snapshot().sourcePath, before.sourcePath);
        } else {
            QCOMPARE(h.prompts.Messages().size(), 1);
            QCOMPARE(h.prompts.Messages()[0].text, StringText(MessageId::UnsupportedFormat));
        }
        QCOMPARE(h.Find<QLabel>("infoText")->text(), infoBefore);
        QCOMPARE(h.media.frameCount, 50);
        QCOMPARE(dialog.Snapshot().crop.width, before.crop.width);
        QCOMPARE(dialog.Snapshot().crop.height, before.crop.height);
        QCOMPARE(FramesOf(h.paths.clipFolder), framesBefore);
        QVERIFY(!QFileInfo::exists(h.paths.clipFolder.chopped(1) + ".incoming"));
        // The previous source's frames play again.
        auto* preview = h.Find<CCropPreviewWnd>("preview");
        QTRY_COMPARE(preview->ShownFrame().size(), QSize(320, 240));
        QVERIFY(h.Find<QWidget>("fileButton")->isEnabled());
    }
};

QTEST_MAIN(ProgressiveLoadTest)
#include "progressiveload_test.moc"
