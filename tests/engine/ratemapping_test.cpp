#include "engine/media/ratemapping.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RateMapping, FileFramesKeepTheSourcesRunningTimeAndShowTheFrameOnScreen) {
    const struct {
        const char* what;
        int frames;
        double rate;
        int fps;
        std::uint32_t step;
        std::uint64_t fileFrames;
        std::vector<std::uint64_t> firstShown;
    } cases[] = {
        {"6 s GIF at 10 fps, FPS 30", 60, 10, 30, 1, 180, {0, 0, 0, 1, 1, 1, 2}},
        {"2 s at 30 fps, FPS 50", 60, 30, 50, 1, 100, {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 6}},
        {"2 s at 30 fps, FPS 30", 60, 30, 30, 1, 60, {0, 1, 2, 3}},
        {"1 s at 25 fps, FPS 10", 25, 25, 10, 1, 10, {0, 2, 5, 7, 10}},
        {"1.5 s at 30 fps, FPS 24", 45, 30, 24, 1, 36, {0, 1, 2, 3, 5}},
        {"29.97 fps, FPS 30", 7, 30000.0 / 1001, 30, 1, 8, {0, 0, 1, 2, 3, 4, 5, 6}},
        {"every 2nd frame of 300", 300, 30, 30, 2, 150, {0, 2, 4, 6}},
        {"every 3rd at 10 fps, FPS 50", 15, 10, 50, 3, 25, {0, 0, 1, 1, 2, 3, 3, 4}},
        // Rounded up: the last file frame begins before the source ends.
        {"61 frames, every 2nd", 61, 30, 30, 2, 31, {0, 2}},
        {"2 frames, every 3rd", 2, 30, 30, 3, 1, {0}},
        {"1.2 s at 25 fps, FPS 24", 30, 25, 24, 1, 29, {0, 1, 2, 3}},
        // An unknown rate takes the frames at the file's own.
        {"unknown rate, every 2nd", 300, 0, 30, 2, 150, {0, 2, 4}},
        {"unknown rate", 5, 0, 24, 1, 5, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RateMapping mapping(c.frames, c.rate, c.fps, c.step);
        EXPECT_EQ(mapping.FileFrames(), c.fileFrames);
        for (std::size_t k = 0; k < c.firstShown.size(); ++k) {
            EXPECT_EQ(mapping.SourceFrameOf(k), c.firstShown[k]) << "file frame " << k;
        }
        // The frames shown never go back, never skip past the source, and the last is within
        // one file frame of the source's end.
        std::uint64_t previous = 0;
        for (std::uint64_t k = 0; k < mapping.FileFrames(); ++k) {
            const std::uint64_t shown = mapping.SourceFrameOf(k);
            ASSERT_GE(shown, previous) << k;
            ASSERT_LT(shown, std::uint64_t(c.frames)) << k;
            previous = shown;
        }
        EXPECT_EQ(mapping.SourceFrameOf(c.fileFrames + 10), std::uint64_t(c.frames - 1));
    }
}

TEST(RateMapping, SelectsTheShownFramesForFfmpeg) {
    // Every frame shown: no selection; a whole step: every step-th; otherwise by the mapping.
    EXPECT_EQ(RateMapping(60, 10, 30, 1).SelectExpression(), QString());
    EXPECT_EQ(RateMapping(60, 30, 30, 1).SelectExpression(), QString());
    EXPECT_EQ(RateMapping(60, 10, 50, 3).SelectExpression(), QString()); // 0.6 per file frame
    EXPECT_EQ(RateMapping(60, 30, 30, 22).SelectExpression(), "not(mod(n\\,22))");
    EXPECT_EQ(RateMapping(60, 60, 30, 3).SelectExpression(), "not(mod(n\\,6))");
    EXPECT_EQ(RateMapping(60, 0, 30, 2).SelectExpression(), "not(mod(n\\,2))");
    const QString between = RateMapping(60, 25, 24, 3).SelectExpression();
    EXPECT_TRUE(between.startsWith(QLatin1String("eq(floor(ceil((n-"))) << qPrintable(between);
    // One filter argument: its commas escaped, no option separator.
    EXPECT_FALSE(between.contains(QRegularExpression(QStringLiteral("[^\\\\],|:"))))
        << qPrintable(between);
}

} // namespace
