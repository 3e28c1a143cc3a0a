// The text source: frames drawn at the board's size, their colours, the scroll's positions and
// length, the fitting size, the font fallback and the refusals.
#include "engine/text/textcheck.h"
#include "engine/text/textclip.h"
#include "engine/text/textfont.h"
#include "engine/writers/boardframes.h"

#include <QFontMetrics>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Three clearly different opaque colours. Tests compare whole QRgb values, so the alpha byte ff
// has to match as well.
constexpr QRgb kText = 0xffffcc00u;
constexpr QRgb kOutline = 0xffff0000u;
constexpr QRgb kBackground = 0xff000040u;

// Sets the message, motion and colours, and leaves the other fields at TextDesign's defaults. The
// outline colour is given even when no outline is asked for, so an outline drawn by mistake would
// show as a third colour.
TextDesign Design(const QString& message, TextMotion motion = TextMotion::Still) {
    TextDesign design;
    design.message = message;
    design.motion = motion;
    design.color = kText;
    design.outlineColor = kOutline;
    design.background = kBackground;
    return design;
}

// Reads each pixel once and drops repeats, so a test can compare the exact set of colours in use
// or just its size.
QSet<QRgb> ColoursOf(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

// The leftmost and topmost columns or rows holding a pixel that is not the background; -1 for
// none.
int FirstLitColumn(const QImage& image) {
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row. An empty
    // frame gives -1, which cannot be mistaken for text that begins at column 0.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != kBackground) {
                return x;
            }
        }
    }
    return -1;
}
int FirstLitRow(const QImage& image) {
    // The same search with rows outside, so the first hit is the topmost row. The upward scroll
    // uses it in place of the column search.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kBackground) {
                return y;
            }
        }
    }
    return -1;
}

TEST(TextClip, WithoutSmoothingEveryPixelIsTheTextOutlineOrBackgroundColour) {
    const struct {
        const char* what;
        QString message;
        int outline;
        bool bold;
        QSize board;
    } cases[] = {
        {"Latin", "SALE 50 %", 0, false, {128, 32}},
        {"Hangul, outline 1", QStringLiteral("영업중 OPEN"), 1, false, {128, 32}},
        {"two lines, outline 2, bold", QStringLiteral("오늘의 가격\n3,900원"), 2, true, {96, 64}},
        {"odd board", "Ag", 1, false, {33, 17}},
    };
    for (const auto& c : cases) {
        TextDesign design = Design(c.message);
        design.outline = c.outline;
        design.bold = c.bold;
        // The arguments are the design, the board size, the frame rate and whether the format is a
        // movie. With false the clip is a single still, so one frame is expected.
        const TextClip clip(design, c.board, 30, false);
        ASSERT_TRUE(clip.Status()) << c.what << ": " << qPrintable(clip.Status().detail);
        ASSERT_EQ(clip.FrameCount(), 1) << c.what;
        const QImage frame = clip.Frame(0);
        EXPECT_EQ(frame.size(), c.board) << c.what;
        // The sets must be equal, so this checks both ways: no blended shade may appear, and text,
        // background and any requested outline must each be present in at least one pixel.
        QSet<QRgb> allowed{kText, kBackground};
        if (c.outline > 0) {
            allowed.insert(kOutline);
        }
        EXPECT_EQ(ColoursOf(frame), allowed) << c.what;
    }
}

TEST(TextClip, SmoothingBlendsTheEdges) {
    TextDesign design = Design("SALE 50 %");
    design.smooth = true;
    const TextClip clip(design, {128, 32}, 30, false);
    ASSERT_TRUE(clip.Status());
    // Text and background alone would give two colours. A third can only be a blend at the edges,
    // as long as the default design draws no outline.
    EXPECT_GT(ColoursOf(clip.Frame(0)).size(), 2);
}

// A scroll starts with the text just beyond its edge, moves by round(k x speed / fps) from
// there frame after frame, and ends on the first frame with the text wholly gone.
TEST(TextClip, AScrollMovesByTheRoundedOffsetAndLastsUntilTheTextHasLeft) {
    // The cases range from less than a pixel per frame (7 px/s at 25 fps) to more than eight (500
    // px/s at 60 fps), with both directions and repeated passes. The speeds 1 and 500 are also the
    // ends of the accepted range.
    const struct {
        TextMotion motion;
        int speed;
        int fps;
        int repeat;
        QSize board;
    } cases[] = {
        {TextMotion::ScrollLeft, 40, 30, 1, {128, 32}},
        {TextMotion::ScrollLeft, 7, 25, 1, {64, 16}},
        {TextMotion::ScrollLeft, 500, 60, 2, {256, 64}},
        {TextMotion::ScrollLeft, 1, 1, 1, {8, 8}},
        {TextMotion::ScrollUp, 33, 30, 1, {96, 32}},
        {TextMotion::ScrollUp, 90, 24, 3, {64, 48}},
    };
    for (const auto& c : cases) {
        const bool left = c.motion == TextMotion::ScrollLeft;
        const std::string what = (left ? "left " : "up ") + std::to_string(c.speed) + " px/s at " +
                                 std::to_string(c.fps) + " fps";
        TextDesign design =
            Design(left ? QStringLiteral("SALE 50 % 세일") : QStringLiteral("A\n나\nC"), c.motion);
        design.speed = c.speed;
        design.repeat = c.repeat;
        design.outline = 1;
        const TextClip clip(design, c.board, c.fps, true);
        ASSERT_TRUE(clip.Status()) << what << ": " << qPrintable(clip.Status().detail);
        // Everything below is measured along the scroll's own axis: the board's length on it and
        // the text's length on it. The text has to travel the sum of the two to go from just
        // beyond one edge to wholly past the other.
        const int along = left ? c.board.width() : c.board.height();
        const int extent = left ? clip.TextSize().width() : clip.TextSize().height();
        const long long perPass = clip.FramesPerPass();
        EXPECT_EQ(clip.FrameCount(), perPass * c.repeat) << what;
        // The first frame whose offset reaches the whole travel is the pass's last.
        EXPECT_GE(ScrollOffset(perPass - 1, c.speed, c.fps), along + extent) << what;
        EXPECT_LT(ScrollOffset(perPass - 2, c.speed, c.fps), along + extent) << what;
        const auto lit = [&](const QImage& frame) {
            return left ? FirstLitColumn(frame) : FirstLitRow(frame);
        };
        // Each pass is checked from its own first frame, so a repeat has to start over from
        // outside the board and not continue from the pass before. The first and last frames are
        // blank, and the one before the last still shows some text.
        for (int pass = 0; pass < c.repeat; ++pass) {
            const int first = pass * static_cast<int>(perPass);
            EXPECT_EQ(lit(clip.Frame(first)), -1) << what << " pass " << pass;
            EXPECT_EQ(lit(clip.Frame(first + perPass - 1)), -1) << what << " pass " << pass;
            EXPECT_NE(lit(clip.Frame(first + perPass - 2)), -1) << what << " pass " << pass;
            for (long long k = 1; k < perPass; ++k) {
                // The leading edge starts at the board's far side and moves back by the offset. At
                // 40 px/s and 30 fps on a board 128 wide, frame 3 has offset 4, so the text begins
                // at column 124.
                const long long start = along - ScrollOffset(k, c.speed, c.fps);
                // Outside this range the position can't be read from the picture. While the
                // rounded offset is still 0 nothing is lit, as in frame 1 at 7 px/s and 25 fps,
                // and once the edge has left the board the first lit pixel belongs to some later
                // part of the text.
                if (start >= 0 && start < along) {
                    ASSERT_EQ(lit(clip.Frame(first + static_cast<int>(k))), start)
                        << what << " frame " << k;
                }
            }
        }
    }
}

TEST(TextClip, ScrollOffsetRoundsHalfUpAndNeverDrifts) {
    EXPECT_EQ(ScrollOffset(1, 45, 30), 2);       // 1.5
    EXPECT_EQ(ScrollOffset(1, 40, 30), 1);       // 1.33
    EXPECT_EQ(ScrollOffset(3, 40, 30), 4);       // 4
    // The offset comes from the frame number each time. Adding up rounded steps would fail here,
    // because one step is 7 / 30 = 0.23 pixels and would round to 0 in each frame.
    EXPECT_EQ(ScrollOffset(29999, 7, 30), 7000); // 6999.77
    // The arguments are travel, speed and frame rate, and the count includes frame 0. At one pixel
    // a frame the offset reaches 10 in frame 10, which makes 11 frames.
    EXPECT_EQ(ScrollFramesPerPass(10, 1, 1), 11);
    EXPECT_EQ(ScrollFramesPerPass(10, 10, 1), 2);
    // Frame 66 is at 99 and still short of 100, frame 67 reaches it, and frame 0 makes the total
    // 68.
    EXPECT_EQ(ScrollFramesPerPass(100, 45, 30), 68); // 67 x 1.5 = 100.5 reaches 100
}

TEST(TextClip, AStillTextInAMovieFormatHoldsForItsDuration) {
    TextDesign design = Design("OPEN");
    design.durationSeconds = 2.5;
    const TextClip clip(design, {64, 16}, 30, true);
    ASSERT_TRUE(clip.Status());
    // 2.5 seconds at 30 fps is 75 frames, numbered 0 to 74. The first and last must be the same
    // picture because the text does not move.
    EXPECT_EQ(clip.FrameCount(), 75);
    EXPECT_EQ(clip.Frame(0), clip.Frame(74));
}

TEST(TextClip, TheDefaultSizeFitsTheBoardAndAGivenOneIsKept) {
    for (const QSize board : {QSize(128, 16), QSize(128, 32), QSize(256, 64)}) {
        const TextClip fitted(Design("Hg", TextMotion::ScrollLeft), board, 30, true);
        ASSERT_TRUE(fitted.Status());
        const int size = fitted.FontPixelSize();
        QFont larger(fitted.FontFamily());
        // One pixel more must no longer fit the board's height, while the text as drawn does fit.
        // Together these show that the chosen size is the largest possible and not merely a small
        // one.
        larger.setPixelSize(size + 1);
        EXPECT_GT(QFontMetrics(larger).height(), board.height()) << board.height();
        EXPECT_LE(fitted.TextSize().height(), board.height());
    }
    TextDesign given = Design("OPEN");
    // Much smaller than what would fit 32 rows, so a clip that still fitted the size itself would
    // not report 11.
    given.sizePx = 11;
    const TextClip kept(given, {128, 32}, 30, false);
    ASSERT_TRUE(kept.Status());
    EXPECT_EQ(kept.FontPixelSize(), 11);
}

// Hangul draws real glyphs of the default family: each syllable its own picture, none of them
// the picture of a character no font holds.
TEST(TextClip, HangulDrawsRealGlyphs) {
    const QString family = DefaultTextFamily();
    QFont font(family);
    font.setPixelSize(24);
    const QString syllables = QStringLiteral("가나다영업중");
    for (const QChar syllable : syllables) {
        EXPECT_TRUE(QFontMetrics(font).inFont(syllable)) << qPrintable(family);
    }
    // Draws one character alone on a small square board, so that two pictures differ only by their
    // glyphs.
    const auto picture = [](const QString& message) {
        const TextClip clip(Design(message), {32, 32}, 30, false);
        EXPECT_TRUE(clip.Status()) << qPrintable(message);
        return clip.Frame(0);
    };
    // If the font lacked Hangul, each syllable would come out as the same replacement picture as
    // this character. The comparison catches that even where the font claims to hold the syllable.
    const QImage missing = picture(QString(QChar(0xE000))); // a private-use character
    QList<QImage> drawn;
    for (const QChar syllable : syllables) {
        const QImage image = picture(QString(syllable));
        EXPECT_NE(image, missing) << qPrintable(QString(syllable));
        // Each new syllable is compared with those drawn before it, which covers each pair once:
        // 15 comparisons for six syllables.
        for (const QImage& other : drawn) {
            EXPECT_NE(image, other) << qPrintable(QString(syllable));
        }
        drawn << image;
    }
}

TEST(TextClip, AFontThatIsNotInstalledFallsBackToTheDefaultWithANote) {
    TextDesign design = Design("OPEN");
    design.fontFamily = QStringLiteral("No Such Family 123");
    const TextClip clip(design, {64, 16}, 30, false);
    ASSERT_TRUE(clip.Status());
    // The clip stays usable with the default family. Its note names the family that was asked for,
    // while a design that asks for none gets no note.
    EXPECT_EQ(clip.FontFamily(), DefaultTextFamily());
    EXPECT_TRUE(clip.FontNote().contains(QLatin1String("No Such Family 123")));
    const TextClip plain(Design("OPEN"), {64, 16}, 30, false);
    EXPECT_TRUE(plain.FontNote().isEmpty());
}

TEST(TextClip, BadValuesAreRefused) {
    // Begins with a scrolling design that is valid in a movie format and applies one case's change
    // to it, so a refusal can be put down to that change.
    const auto with = [](auto change) {
        TextDesign design = Design("SALE", TextMotion::ScrollLeft);
        change(design);
        return design;
    };
    // Several values sit just past a limit: 2001 characters against 2000, speeds 0 and 501 around
    // the range 1 to 500, size 33 on a board 32 high, outline 3 where 2 is allowed. A message of
    // only spaces, line breaks or tabs counts as empty.
    const struct {
        const char* what;
        TextDesign design;
        bool movie;
        const char* says;
    } cases[] = {
        {"empty", with([](TextDesign& s) { s.message = " \n "; }), true, "empty"},
        {"too long", with([](TextDesign& s) { s.message = QString(2001, u'x'); }), true, "2000"},
        {"speed 0", with([](TextDesign& s) { s.speed = 0; }), true, "speed"},
        {"speed 501", with([](TextDesign& s) { s.speed = 501; }), true, "speed"},
        {"scroll into a still", with([](TextDesign&) {}), false, "needs a movie format"},
        {"size above the board", with([](TextDesign& s) { s.sizePx = 33; }), true, "larger"},
        {"outline 3", with([](TextDesign& s) { s.outline = 3; }), true, "outline"},
        {"repeat 0", with([](TextDesign& s) { s.repeat = 0; }), true, "repeat"},
        {"duration 0", with([](TextDesign& s) {
             // The duration belongs to a text that holds still, so this case also has to switch
             // the motion.
             s.motion = TextMotion::Still;
             s.durationSeconds = 0;
         }),
         true, "duration"},
        {"longer than 10 minutes", with([](TextDesign& s) {
             // At 1 px/s ten minutes cover 600 pixels. 1500 wide letters need far more than that
             // while staying below the limit of 2000 characters, so the length in time is what
             // gets refused.
             s.message = QString(1500, u'W');
             s.speed = 1;
         }),
         true, "10 minutes"},
        {"a message of spaces that draws nothing", with([](TextDesign& s) { s.message = "\t"; }),
         true, "empty"},
    };
    for (const auto& c : cases) {
        const TextClip clip(c.design, {128, 32}, 30, c.movie);
        EXPECT_FALSE(clip.Status()) << c.what;
        // The message has to name the cause, so a design refused for some other reason fails the
        // test as well.
        EXPECT_TRUE(clip.Status().detail.contains(QLatin1String(c.says)))
            << c.what << ": " << qPrintable(clip.Status().detail);
    }
    // A plain design on the same board is accepted, which shows that the board, frame rate and
    // format are not what the cases above are refused for.
    EXPECT_TRUE(TextClip(Design("x"), {128, 32}, 30, true).Status());
}

TEST(TextClip, ColoursAreHashAndSixHexDigits) {
    // Digits may be upper or lower case on the way in. The way out gives lower case and pads each
    // channel to two digits, so 1 becomes 01.
    EXPECT_EQ(ParseTextColour("#FFcc00"), std::optional<QRgb>(qRgb(255, 204, 0)));
    // In turn: no hash, five digits, seven digits, letters beyond F, a colour name and an empty
    // string.
    for (const char* bad : {"FFCC00", "#FFCC0", "#FFCC000", "#GGCC00", "red", ""}) {
        EXPECT_FALSE(ParseTextColour(bad)) << bad;
    }
    EXPECT_EQ(TextColourName(qRgb(1, 171, 255)), "#01abff");
}

// A board of an odd side gets its last column and row again, never a scaled picture.
TEST(TextClip, AnOddBoardsFrameIsExtendedToEvenWithItsLastColumnAndRow) {
    const TextClip clip(Design("Ag"), {33, 17}, 30, false);
    ASSERT_TRUE(clip.Status());
    const QImage odd = clip.Frame(0);
    const QImage even = EvenBoardFrame(clip, 0, 34, 18);
    ASSERT_EQ(even.size(), QSize(34, 18));
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 34; ++x) {
            // Column 33 must repeat column 32 and row 17 must repeat row 16, so the new corner
            // equals the old one at 32,16. Pixels inside the original area have to be unchanged,
            // which a stretched picture would not manage.
            ASSERT_EQ(even.pixel(x, y), odd.pixel(std::min(x, 32), std::min(y, 16)))
                << x << "," << y;
        }
    }
}

} // namespace
