/*
 * Checks ReadPlainPng and PngFileComplete on PNG files that ffmpeg and Qt write into a temporary
 * folder. For opaque pictures the result must equal what Qt's reader gives for the same file, or
 * the pixels that were saved. Files that are cut, foreign, missing or translucent must give a null
 * image, which leaves them to Qt's reader. The tests share a fixture that finds ffmpeg and skips
 * when it is not installed.
 */
#include "engine/picture/plainpng.h"

#include "engine/picture/picture.h"
#include "tempfolder.h"

#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// PNG files from ffmpeg's own encoder, as the preview frames are written, and from Qt's.
class PlainPng : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running, so the helpers below can rely on
    // ffmpeg_ being set.
    void SetUp() override {
        if (ffmpeg_.isEmpty()) {
            GTEST_SKIP() << "ffmpeg is needed to write the pictures";
        }
    }

    // A noisy test pattern at width x height through ffmpeg's PNG encoder with row filter
    // `prediction`.
    QString FfmpegPng(int width, int height, const char* prediction) {
        const QString path = temp_.File(
            QStringLiteral("%1x%2-%3.png").arg(width).arg(height).arg(QLatin1String(prediction)));
        QProcess p;
        // bgr24 at the end of the filter chain leaves no alpha channel, so the file is an opaque
        // picture, the kind ReadPlainPng takes.
        p.start(ffmpeg_, {"-v", "error", "-y", "-f", "lavfi", "-i",
                          QStringLiteral("testsrc2=size=320x240:rate=1,noise=alls=40,scale=%1:%2,"
                                         "format=bgr24")
                              .arg(width)
                              .arg(height),
                          "-frames:v", "1", "-pred", prediction, "-compression_level", "1", path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            // The failure is recorded but the path is still returned; a file that was not written
            // then stops the caller at its own check.
            ADD_FAILURE() << "ffmpeg: " << p.readAllStandardError().constData();
        }
        return path;
    }

    // Comparing two QImages also compares their formats, so Qt's result goes through Picture to
    // get the format a loaded picture has.
    static QImage QtReads(const QString& path) {
        QImageReader reader(path, "PNG");
        return Picture(reader.read()).Image();
    }

    TempFolder temp_;

private:
    QString ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
};

TEST_F(PlainPng, ReadsEveryRowFilterAsQtsReaderDoes) {
    for (const char* prediction : {"none", "sub", "up", "avg", "paeth", "mixed"}) {
        // A 1 x 1 picture has no left or upper neighbour, so the filters must take those as zero.
        for (const QSize size : {QSize(1, 1), QSize(7, 5), QSize(320, 180)}) {
            SCOPED_TRACE(testing::Message()
                         << prediction << " " << size.width() << " x " << size.height());
            const QString path = FfmpegPng(size.width(), size.height(), prediction);
            const QImage plain = ReadPlainPng(path);
            ASSERT_FALSE(plain.isNull());
            EXPECT_EQ(plain.format(), QImage::Format_RGB32);
            EXPECT_EQ(plain, QtReads(path));
            EXPECT_TRUE(PngFileComplete(path));
        }
    }
}

TEST_F(PlainPng, QtsOwnRgbFilesReadTheSame) {
    QImage noise(33, 17, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            noise.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
        }
    }
    const QString path = temp_.File(QStringLiteral("qt.png"));
    ASSERT_TRUE(noise.save(path, "PNG"));
    EXPECT_EQ(ReadPlainPng(path), noise);
}

// A damaged or unfinished file is left to Qt's reader, and the load does not take a frame
// that ffmpeg is still writing for a whole one.
TEST_F(PlainPng, DamagedFilesAreLeftToQtAndUnfinishedOnesAreNotComplete) {
    const QByteArray whole = TempFolder::ReadFile(FfmpegPng(64, 48, "up"));
    ASSERT_GT(whole.size(), 100);
    struct Case {
        const char* name;
        QByteArray file;
    };
    // An end chunk has no data: 4 bytes of length, 4 of type and 4 of checksum. Cutting 12 bytes
    // therefore leaves all the pixels in place, and the file must still count as unfinished.
    const Case cases[] = {
        {"cut in the pixels", whole.left(whole.size() / 2)},
        {"without its end", whole.chopped(12)},
        {"signature only", whole.left(8)},
        {"not a PNG", QByteArray("BM") + whole.mid(2)},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = temp_.Write(QStringLiteral("case.png"), c.file);
        EXPECT_TRUE(ReadPlainPng(path).isNull());
        EXPECT_FALSE(PngFileComplete(path));
    }
    EXPECT_TRUE(ReadPlainPng(temp_.File(QStringLiteral("missing.png"))).isNull());
    EXPECT_FALSE(PngFileComplete(temp_.File(QStringLiteral("missing.png"))));

    // A picture with alpha is not a preview frame: Qt's reader takes it.
    QImage translucent(4, 3, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 100, 50, 128));
    const QString alpha = temp_.File(QStringLiteral("alpha.png"));
    ASSERT_TRUE(translucent.save(alpha, "PNG"));
    EXPECT_TRUE(ReadPlainPng(alpha).isNull());
    EXPECT_TRUE(Picture::Load(alpha).IsValid());
}

} // namespace
