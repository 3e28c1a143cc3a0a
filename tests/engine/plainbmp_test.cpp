#include "engine/picture/plainbmp.h"

#include "engine/base/bytes.h"
#include "engine/picture/picture.h"
#include "tempfolder.h"

#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// BMP files from ffmpeg's own encoder, as the preview and board frames are written.
class PlainBmp : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so FfmpegBmp is not reached
    // with an empty program path.
    void SetUp() override {
        if (ffmpeg_.isEmpty()) {
            GTEST_SKIP() << "ffmpeg is needed to write the pictures";
        }
    }

    // A test pattern scaled to width x height through ffmpeg's BMP encoder at `pixelFormat`.
    QByteArray FfmpegBmp(int width, int height, const char* pixelFormat) {
        // Cases with the same size and format share this name. The -y option lets ffmpeg overwrite
        // the earlier file, and patches are made to the returned bytes, not to this file.
        const QString path = temp_.File(
            QStringLiteral("%1x%2-%3.bmp").arg(width).arg(height).arg(QLatin1String(pixelFormat)));
        QProcess p;
        p.start(ffmpeg_,
                {"-v", "error", "-y", "-f", "lavfi", "-i",
                 QStringLiteral("testsrc2=size=320x240:rate=1,scale=%1:%2").arg(width).arg(height),
                 "-frames:v", "1", "-pix_fmt", pixelFormat, path});
        // ASSERT_* works only in functions returning void, so the failure is recorded and the read
        // still goes ahead. The callers' check for 54 bytes stops the test before a short header
        // is touched.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            ADD_FAILURE() << "ffmpeg: " << p.readAllStandardError().constData();
        }
        return TempFolder::ReadFile(path);
    }

    // What Qt's own BMP reader gives for the file, as a picture holds it.
    static QImage QtReads(const QString& path) {
        QImageReader reader(path, "BMP");
        // QImage's == treats images of different formats as unequal, so Qt's result goes through
        // Picture to take the form that Picture::Load is compared in.
        return Picture(reader.read()).Image();
    }

    TempFolder temp_;

private:
    // Empty when ffmpeg is not on PATH. It is set as the fixture is constructed, before SetUp
    // looks at it.
    QString ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
};

TEST_F(PlainBmp, ReadsTwentyFourBitFilesAsQtsReaderDoes) {
    struct Case {
        const char* name;
        int width, height;
        std::uint32_t dataGap = 0;   // bytes between the headers and the rows
        std::int32_t resolution = 0; // pixels per metre written into the header, when not 0
    };
    // Widths 1, 2, 3 and 5 leave 1, 3, 2 and 1 bytes of row padding; 4 and 320 leave none.
    const Case cases[] = {
        {"one pixel", 1, 1},
        {"two wide", 2, 3},
        {"three wide", 3, 2},
        {"four wide", 4, 5},
        {"odd", 33, 17},
        {"preview", 320, 180},
        {"rows after a gap", 5, 4, 10},
        {"with a resolution", 7, 3, 0, 2835},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = FfmpegBmp(c.width, c.height, "bgr24");
        ASSERT_GE(file.size(), 54);
        auto* header = reinterpret_cast<std::uint8_t*>(file.data());
        // Byte 10 holds the offset of the rows and byte 28 the bits per pixel. The gap below is
        // inserted at 54, which is right only while the rows start there.
        ASSERT_EQ(GetLe32(header + 10), 54u) << "ffmpeg's rows follow the headers";
        ASSERT_EQ(GetLe16(header + 28), 24u);
        if (c.dataGap > 0) {
            // The filler is not zero, so a reader that ignored the offset at byte 10 would show it
            // as pixels. With a gap of 10 the rows start at 64.
            file.insert(54, QByteArray(qsizetype(c.dataGap), '\x7f'));
            // The insert can move the buffer, which leaves the earlier pointer dangling.
            header = reinterpret_cast<std::uint8_t*>(file.data());
            PutLe32(header + 10, 54 + c.dataGap);
        }
        if (c.resolution != 0) {
            // The two axes get different values, 2835 and 2836, so swapping them would show.
            PutLe32(header + 38, std::uint32_t(c.resolution));
            PutLe32(header + 42, std::uint32_t(c.resolution + 1));
        }
        const QString path = temp_.Write(QStringLiteral("case.bmp"), file);
        const QImage expected = QtReads(path);
        ASSERT_FALSE(expected.isNull());

        const QImage read = ReadPlainBmp(path);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.format(), QImage::Format_RGB32);
        EXPECT_EQ(read, expected);
        // QImage's == does not look at the resolution, so it is compared separately.
        EXPECT_EQ(read.dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(read.dotsPerMeterY(), expected.dotsPerMeterY());
        EXPECT_EQ(Picture::Load(path).Image(), expected);
    }
}

// Each case is a 7 x 5 picture with one property that ReadPlainBmp must refuse. At 24 bits a row
// is 21 bytes plus 3 of padding, so chopping one byte loses only padding, and the file must be
// refused all the same.
TEST_F(PlainBmp, LeavesEveryOtherFileToQtsReader) {
    struct Case {
        const char* name;
        const char* pixelFormat;
        void (*change)(QByteArray& file);
        bool whole = true; // every row is in the file, so Qt's reader fills every pixel
    };
    const auto keep = [](QByteArray&) {};
    const Case cases[] = {
        {"32-bit", "bgra", keep},
        {"16-bit", "rgb565le", keep},
        {"15-bit", "rgb555le", keep},
        {"palette", "pal8", keep},
        {"grey", "gray", keep},
        {"one bit", "monob", keep},
        {"rows top to bottom", "bgr24",
         [](QByteArray& file) {
             auto* info = reinterpret_cast<std::uint8_t*>(file.data()) + 14;
             // The height is at byte 22 of the file. Turning 5 into -5 is how BMP marks rows
             // stored top to bottom.
             PutLe32(info + 8, std::uint32_t(-std::int32_t(GetLe32(info + 8))));
         }},
        {"run-length compression", "bgr24",
         [](QByteArray& file) { PutLe32(reinterpret_cast<std::uint8_t*>(file.data()) + 30, 1); }},
        {"not a BMP", "bgr24", [](QByteArray& file) { file[0] = 'X'; }},
        {"last row cut short", "bgr24", [](QByteArray& file) { file.chop(1); }, false},
        {"rows past the end", "bgr24",
         [](QByteArray& file) {
             // With the offset equal to the file size, not one byte is left for the rows.
             PutLe32(reinterpret_cast<std::uint8_t*>(file.data()) + 10, std::uint32_t(file.size()));
         },
         false},
        {"a larger info header", "bgr24",
         [](QByteArray& file) { PutLe32(reinterpret_cast<std::uint8_t*>(file.data()) + 14, 108); },
         false},
        {"headers only", "bgr24", [](QByteArray& file) { file.truncate(54); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = FfmpegBmp(7, 5, c.pixelFormat);
        ASSERT_GE(file.size(), 54);
        c.change(file);
        const QString path = temp_.Write(QStringLiteral("case.bmp"), file);
        EXPECT_TRUE(ReadPlainBmp(path).isNull());
        // A picture is then what Qt's reader makes of the file.
        const QImage qt = QtReads(path);
        // When rows are missing, the pixels Qt did not fill have no defined value, so comparing
        // them could fail at random.
        if (c.whole && !qt.isNull()) {
            EXPECT_EQ(Picture::Load(path).Image(), qt);
        }
    }
    // A path that does not exist and a path that is a folder must both end in a null image.
    EXPECT_TRUE(ReadPlainBmp(temp_.File(QStringLiteral("missing.bmp"))).isNull());
    EXPECT_TRUE(ReadPlainBmp(temp_.Path()).isNull());
}

// The thumbnail is written from the decoded preview frame: its bytes are the ones ffmpeg's BMP
// encoder writes for the same pixels, at every row padding.
TEST_F(PlainBmp, WritesTheBytesFfmpegWritesForTheSamePixels) {
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(5, 4), QSize(320, 180)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const QByteArray file = FfmpegBmp(size.width(), size.height(), "bgr24");
        ASSERT_GE(file.size(), 54);
        const QImage read = ReadPlainBmp(temp_.Write(QStringLiteral("frame.bmp"), file));
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(PlainBmpBytes(read), file);
    }
    EXPECT_TRUE(PlainBmpBytes(QImage()).isEmpty());
}

} // namespace
