// clipvane-cli text end to end: each format written, decoded with `clipvane-cli decode` and
// checked pixel by pixel against the colours at the format's depth and the scroll's positions;
// the refusals leave no file.
#include "engine/picture/picture.h"
#include "engine/readers/boardfilepixels.h"
#include "programrun.h"
#include "tempfolder.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace {

// CLI_PATH has to be a string literal supplied when the test is built, since QStringLiteral takes
// nothing else. Every run below starts this one program, for writing as well as for decoding.
const QString kCli = QStringLiteral(CLI_PATH);

// 64 x 32 pixels: 4 x 2 modules of 16 x 16.
const QStringList kBoard{"--modules", "4x2", "--module-size", "16x16"};
// These two must stay in step with kBoard: they are the expected frame size, and also the position
// from which a scroll enters.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

// How a format stores colour: six bits for each channel, 16-bit 5-6-5, or luma with two chroma
// values. A table row picks one so that the expected colours suffer the same rounding as the file.
enum class Depth { SixBit, Rgb565, Yuv };

// A colour as the board file holds it, widened back to 8 bits as the decoder does.
QRgb AtDepth(QRgb c, Depth depth) {
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    switch (depth) {
    case Depth::SixBit:
        return qRgb(SixBitToEightBit(r >> 2), SixBitToEightBit(g >> 2), SixBitToEightBit(b >> 2));
    case Depth::Rgb565:
        // Red and blue keep their top five bits and green its top six. For #ffcc00 that is 31, 51
        // and 0, packed as 0xFE60 and then widened again.
        return Rgb565ToRgb(
            static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)));
    case Depth::Yuv: {
        // The order matters: both chroma values are worked out from the rounded luma, so y has to
        // exist first.
        const std::uint8_t y = LumaOf(r, g, b);
        return YuvToRgb(y, ChromaUOf(b, y), ChromaVOf(r, y));
    }
    }
    // Reached only by a value outside the enumerators, because each case above returns.
    return c;
}

// The decoded pictures of `file`, in order.
QList<QImage> Decoded(const TempFolder& folder, const QString& file) {
    const QString out = folder.File("decoded");
    const ProgramRun run = RunProgram(kCli, {"decode", file, out});
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed decode is
    // recorded here and the caller still gets whatever pictures were found.
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    QList<QImage> pictures;
    // The tests take this name order as the frame order, so the index in the returned list serves
    // as the frame number.
    const QStringList names = QDir(out).entryList({"*.png"}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // One common pixel format makes images comparable with each other, and gives every pixel
        // an alpha of 0xff, as qRgb does, so colours can be compared as whole values.
        pictures << QImage(out + u'/' + name).convertToFormat(QImage::Format_RGB32);
    }
    // Each call decodes into the same subfolder. Clearing it keeps the pictures of one file out of
    // the list for the next when a test decodes several.
    QDir(out).removeRecursively();
    return pictures;
}

// Collects the distinct colours, so that a whole frame can be checked against a small set,
// whatever shapes the font draws.
QSet<QRgb> ColoursOf(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

// The first column (or row) holding a pixel for which `lit` holds; -1 for none.
int FirstLit(const QImage& image, bool columns, const std::function<bool(QRgb)>& lit) {
    const int outer = columns ? image.width() : image.height();
    const int inner = columns ? image.height() : image.width();
    // The outer loop runs along the scroll axis and the inner one across it, so the first hit is
    // the leading edge of the text, whichever letter it belongs to.
    for (int a = 0; a < outer; ++a) {
        for (int b = 0; b < inner; ++b) {
            if (lit(columns ? image.pixel(a, b) : image.pixel(b, a))) {
                return a;
            }
        }
    }
    return -1;
}

// Distance scrolled by frame k in whole pixels: k * speed / fps rounded to nearest, halves up, in
// integers only. At speed 45 and 30 fps, frame 1 has moved 1.5 pixels, and (90 + 30) / 60 gives 2.
// The long long operands keep the product from overflowing int. The formula expects values that
// are not negative and an fps above zero.
long long Offset(long long k, int speed, int fps) {
    return (2 * k * speed + fps) / (2LL * fps);
}

// Every lossless format, still and scrolling: each pixel one of the colours at the format's
// depth; a scroll's first and last frames background only, its lit edge at the rounded
// offset frame after frame; the thumbnail and the JSON object beside it.
TEST(TextCommand, EveryLosslessFormatHoldsExactlyTheColoursAndTheScrollPositions) {
    // One row for each file to write. The extension in `output` picks the format, and `depth` must
    // be the one that format stores. Stills leave speed at 0, as it is never read for them. The
    // row without --outline still passes an outline colour, which must then not show up in the
    // picture.
    const struct {
        const char* output;
        QStringList options;
        QRgb text, outline, background;
        Depth depth;
        const char* scroll; // nullptr: a still text
        int speed, fps;
    } cases[] = {
        {"left.qma",
         {"--outline", "1"},
         0xffffcc00,
         0xffff0000,
         0xff000040,
         Depth::SixBit,
         "left",
         45,
         30},
        {"up.qmd",
         {"--outline", "2", "--bold"},
         0xff00ff80,
         0xff2040ff,
         0xff101010,
         Depth::SixBit,
         "up",
         60,
         25},
        {"still.qma", {}, 0xffffffff, 0xff000000, 0xff400000, Depth::SixBit, nullptr, 0, 10},
        {"still.qia",
         {"--outline", "1"},
         0xffffcc00,
         0xffff0000,
         0xff000040,
         Depth::Rgb565,
         nullptr,
         0,
         30},
        // 4:2:0 chroma mixes neighbours: grey levels keep it exact.
        {"still.qib",
         {"--outline", "1"},
         0xffffffff,
         0xff808080,
         0xff000000,
         Depth::Yuv,
         nullptr,
         0,
         30},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const QString output = folder.File(c.output);
        QStringList args{"text",
                         QStringLiteral("세일 SALE"),
                         output,
                         "--json",
                         "--color",
                         QColor(c.text).name(),
                         "--outline-color",
                         QColor(c.outline).name(),
                         "--background",
                         QColor(c.background).name(),
                         "--fps",
                         QString::number(c.fps)};
        args << kBoard << c.options;
        if (c.scroll) {
            args << "--scroll" << c.scroll << "--speed" << QString::number(c.speed);
        } else if (QString(c.output).endsWith(".qma")) {
            // A still text in a movie format is given its length here: half a second at that row's
            // 10 fps makes the 5 frames expected further down.
            args << "--duration"
                 << "0.5";
        }
        const ProgramRun run = RunProgram(kCli, args);
        ASSERT_EQ(run.exitCode, 0) << c.output << ": " << qPrintable(run.err);
        const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
        EXPECT_EQ(result.value("output").toString(), output) << qPrintable(run.out);
        // Chopping four characters removes the extension, so left.qma is expected to have left.bmp
        // beside it.
        EXPECT_EQ(result.value("thumbnail").toString(), output.chopped(4) + QStringLiteral(".bmp"));
        EXPECT_TRUE(QFileInfo(output.chopped(4) + ".bmp").isFile()) << c.output;

        const QList<QImage> frames = Decoded(folder, output);
        ASSERT_FALSE(frames.isEmpty()) << c.output;
        EXPECT_EQ(result.value("frames").toInt(), frames.size()) << c.output;
        // The outline colour is allowed only when an outline was asked for. Every colour goes
        // through AtDepth first, because the decoder can return only what the format could hold.
        QSet<QRgb> allowed{AtDepth(c.text, c.depth), AtDepth(c.background, c.depth)};
        if (c.options.contains("--outline")) {
            allowed.insert(AtDepth(c.outline, c.depth));
        }
        // Gathered over all frames, since a scroll has frames that show the background alone.
        QSet<QRgb> seen;
        for (const QImage& frame : frames) {
            ASSERT_EQ(frame.size(), QSize(kWidth, kHeight)) << c.output;
            seen += ColoursOf(frame);
        }
        // Equality checks both ways: a blended edge pixel would add a colour, and text or an
        // outline that was never drawn would leave one out.
        EXPECT_EQ(seen, allowed) << c.output;
        if (!c.scroll) {
            EXPECT_EQ(frames.size(), QString(c.output).endsWith(".qma") ? 5 : 1) << c.output;
            continue;
        }
        const bool left = QLatin1String(c.scroll) == QLatin1String("left");
        const QRgb background = AtDepth(c.background, c.depth);
        const auto lit = [&](const QImage& frame) {
            // Anything but the background counts as lit, so with an outline the edge measured is
            // that of the outline, not of the letter inside it.
            return FirstLit(frame, left, [background](QRgb p) { return p != background; });
        };
        EXPECT_EQ(lit(frames.front()), -1) << c.output;
        EXPECT_EQ(lit(frames.back()), -1) << c.output;
        // Together with the blank last frame this pins the end of the scroll: the movie stops at
        // the first frame in which the text has gone, with no run of empty frames after it.
        EXPECT_NE(lit(frames[frames.size() - 2]), -1) << c.output;
        const int along = left ? kWidth : kHeight;
        int checked = 0;
        // Frame 0 is left out because its offset is 0, which puts the text just outside the board.
        for (qsizetype k = 1; k < frames.size(); ++k) {
            const long long start = along - Offset(k, c.speed, c.fps);
            // Once the start is below 0 the leading edge has left the board and the first lit
            // pixel may belong to any later letter, so only edges still on the board are compared.
            // In the left row frame 1 must start at 64 - 2 = 62, and frame 42 at 64 - 63 = 1.
            if (start >= 0 && start < along) {
                ASSERT_EQ(lit(frames[k]), start) << c.output << " frame " << k;
                ++checked;
            }
        }
        // Guards against a loop that compared nothing. The upward row has the fewest positions: 13
        // frames before its 32 rows are used up.
        EXPECT_GT(checked, 10) << c.output;
    }
}

// The lossy stream: the decoded pictures show the text entering at the right edge and moving
// by the rounded offset (to within a pixel of the encoder's blur).
TEST(TextCommand, AQmbScrollDecodesWithTheTextAtItsPositions) {
    TempFolder folder;
    const QString output = folder.File("scroll.qmb");
    // 120 pixels a second at 30 fps is exactly 4 pixels a frame, so no rounding enters the
    // expected positions.
    constexpr int kSpeed = 120;
    constexpr int kFps = 30;
    QStringList args{"text",
                     "OPEN 24h",
                     output,
                     "--scroll",
                     "left",
                     "--speed",
                     QString::number(kSpeed),
                     "--fps",
                     QString::number(kFps),
                     "--json"};
    args << kBoard;
    const ProgramRun run = RunProgram(kCli, args);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(result.value("fps").toDouble(), kFps);
    const QList<QImage> pictures = Decoded(folder, output);
    ASSERT_GT(pictures.size(), 20);
    // Lossy coding shifts the colours, so a pixel is judged by its grey level against a middle
    // threshold instead of by an exact match.
    const auto bright = [](QRgb p) { return qGray(p) > 128; };
    EXPECT_EQ(FirstLit(pictures.back(), true, bright), -1);
    // The stream starts at its second header: find the dropped frames from the first lit edge.
    int matched = 0;
    // Tries 0 to 4 missing leading frames and stops at the first count for which every position
    // fits. A wrong count moves the expected edge by at least 4 pixels, well beyond the tolerance
    // of 1, so it cannot pass by chance.
    for (int dropped = 0; dropped <= 4 && matched == 0; ++dropped) {
        int here = 0;
        bool all = true;
        for (qsizetype j = 0; j < pictures.size(); ++j) {
            const long long start = kWidth - Offset(j + dropped, kSpeed, kFps);
            // With start at least 1 the lowest accepted edge is 0, so the -1 that FirstLit returns
            // for a dark picture always fails the comparison.
            if (start >= 1 && start < kWidth - 1) {
                const int edge = FirstLit(pictures[j], true, bright);
                all = all && edge >= start - 1 && edge <= start + 1;
                ++here;
            }
        }
        // A count that fits no picture at all leaves 0 here, and so does not end the search as a
        // match.
        matched = all ? here : 0;
    }
    EXPECT_GT(matched, 5);
}

TEST(TextCommand, ATextFileGivesTheSamePictureAsTheMessageAndAMissingFontANote) {
    TempFolder folder;
    const QString message = QStringLiteral("영업중\nOPEN");
    // The file ends in a newline that the message on the command line lacks. The equal pictures
    // below therefore also show that it adds no empty line to the text.
    folder.Write("message.txt", message.toUtf8() + "\n");
    QStringList fromFile{"text", "--text-file", folder.File("message.txt"), folder.File("a.qia")};
    QStringList fromLine{"text", message, folder.File("b.qia"), "--font", "No Such Family 9"};
    fromFile << kBoard;
    fromLine << kBoard;
    const ProgramRun file = RunProgram(kCli, fromFile);
    ASSERT_EQ(file.exitCode, 0) << qPrintable(file.err);
    const ProgramRun line = RunProgram(kCli, fromLine);
    ASSERT_EQ(line.exitCode, 0) << qPrintable(line.err);
    // A missing font is no error: the run exits with 0, reports the note on standard output and
    // draws the same picture as the run that names no font.
    EXPECT_TRUE(line.out.contains("note: the font \"No Such Family 9\" is not installed"))
        << qPrintable(line.out);
    EXPECT_FALSE(file.out.contains("note:")) << qPrintable(file.out);
    const QList<QImage> a = Decoded(folder, folder.File("a.qia"));
    const QList<QImage> b = Decoded(folder, folder.File("b.qia"));
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(a.front(), b.front());
    // A different message is a different picture.
    QStringList other{"text", QStringLiteral("휴업\nCLOSED"), folder.File("c.qia")};
    other << kBoard;
    ASSERT_EQ(RunProgram(kCli, other).exitCode, 0);
    // Without this, the equality above would also hold if every message gave the same picture.
    EXPECT_NE(Decoded(folder, folder.File("c.qia")).front(), a.front());
}

// A saved board gives the text its size and frame rate; the options given with it override it.
TEST(TextCommand, ASavedBoardGivesTheTextItsSize) {
    TempFolder home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables point into the temporary folder, so the saved board stays out of the user's
    // own settings. The later text runs need the same environment to find it again.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.File(QStringLiteral("config")));
    env.insert(QStringLiteral("HOME"), home.Path());
    const ProgramRun saved = RunProgram(
        kCli,
        {"board", "save", "Counter", "--modules", "6x1", "--module-size", "16x16", "--fps", "25"},
        env);
    ASSERT_EQ(saved.exitCode, 0) << qPrintable(saved.err);
    const QString output = home.File("open.qma");
    const ProgramRun run = RunProgram(
        kCli, {"text", "OPEN", output, "--board", "Counter", "--duration", "1", "--json"}, env);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // One second at the board's 25 fps; no --fps is given on this command line.
    EXPECT_EQ(result.value("frames").toInt(), 25);
    EXPECT_EQ(result.value("fps").toDouble(), 25);
    const QList<QImage> frames = Decoded(home, output);
    ASSERT_EQ(frames.size(), 25);
    EXPECT_EQ(frames.front().size(), QSize(96, 16));
    const ProgramRun overridden = RunProgram(
        kCli, {"text", "OPEN", home.File("b.qia"), "--board", "Counter", "--modules", "2x1"}, env);
    ASSERT_EQ(overridden.exitCode, 0) << qPrintable(overridden.err);
    // Only the module count is overridden. The 16x16 module size still comes from the saved board,
    // hence 2 * 16 by 1 * 16.
    EXPECT_EQ(Decoded(home, home.File("b.qia")).front().size(), QSize(32, 16));
    const ProgramRun unknown =
        RunProgram(kCli, {"text", "OPEN", home.File("c.qia"), "--board", "Nobody"}, env);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("--board: "))) << qPrintable(unknown.err);
    EXPECT_FALSE(QFileInfo::exists(home.File("c.qia")));
}

TEST(TextCommand, BadInputIsRefusedWithNoFile) {
    // Several rows sit just past a limit: 2001 characters, speeds 0 and 501, size 33 on a board 32
    // pixels high. The 10-minute row exits with 1 where the others give 2; at 1 pixel a second, 10
    // minutes cover just 600 pixels, fewer than 400 wide letters need.
    const struct {
        const char* what;
        QStringList args; // after MESSAGE OUTPUT
        QString message;
        const char* output;
        int exitCode;
        const char* says;
    } cases[] = {
        {"empty message", {}, "", "out.qmb", 2, "the message is empty"},
        {"too long", {}, QString(2001, u'x'), "out.qmb", 2, "more than 2000"},
        {"speed 0", {"--scroll", "left", "--speed", "0"}, "SALE", "out.qmb", 2, "speed"},
        {"speed 501", {"--scroll", "up", "--speed", "501"}, "SALE", "out.qma", 2, "speed"},
        {"scroll into a still",
         {"--scroll", "left"},
         "SALE",
         "out.qia",
         2,
         "a scrolling text needs a movie format"},
        {"colour", {"--color", "red"}, "SALE", "out.qmb", 2, "#RRGGBB"},
        {"background colour", {"--background", "#12345"}, "SALE", "out.qmb", 2, "#RRGGBB"},
        {"size above the board", {"--size", "33"}, "SALE", "out.qmb", 2, "larger than the board"},
        {"longer than 10 minutes",
         {"--scroll", "left", "--speed", "1"},
         QString(400, u'W'),
         "out.qmd",
         1,
         "10 minutes"},
        {"alignment", {"--align", "middle"}, "SALE", "out.qmb", 2, "left, center or right"},
        {"unknown extension", {}, "SALE", "out.png", 2, "extension picks the format"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        QStringList args{"text", c.message, folder.File(c.output)};
        args << kBoard << c.args;
        const ProgramRun run = RunProgram(kCli, args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String("clipvane-cli: text: ")) &&
                    run.err.contains(QLatin1String(c.says)))
            << c.what << ": " << qPrintable(run.err);
        // Lists the whole folder instead of looking for the output name, so a thumbnail or a
        // partly written file left behind fails the test as well.
        EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList())
            << c.what;
    }
}

} // namespace
