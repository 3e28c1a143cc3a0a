/*
 * Checks the note telling the user that a board skips frames, and the ffmpeg arguments that
 * extract only the frames it keeps. Both depend on the frame step, which grows with the board's
 * pixel count.
 */
#include "engine/job/framestepnote.h"
#include "engine/media/mediacommands.h"
#include "engine/media/ratemapping.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStepNote, SaysHowOftenTheBoardShowsAFrameOnlyWhenItSkips) {
    // The rate is fps / step to three significant digits: 50 / 3 gives 16.7 and 24 / 11 gives
    // 2.18. Steps 11 and 22 tell the "th" of the teens from "nd".
    const struct {
        BoardFormat format;
        int across, down;
        std::uint32_t moduleSize;
        int fps;
        const char* note;
    } cases[] = {
        {BoardFormat::Qma, 8, 4, 16, 30, ""}, // 128 x 64: every frame
        {BoardFormat::Qma, 16, 8, 16, 30, "the board plays every 2nd frame: 15 fps"},
        {BoardFormat::Qmd, 16, 16, 16, 30, "the board plays every 3rd frame: 10 fps"},
        {BoardFormat::Qmd, 16, 16, 16, 50, "the board plays every 3rd frame: 16.7 fps"},
        {BoardFormat::Qmd, 32, 32, 16, 24, "the board plays every 11th frame: 2.18 fps"},
        {BoardFormat::Qmd, 64, 32, 16, 30, "the board plays every 22nd frame: 1.36 fps"},
        {BoardFormat::Qmd, 40, 40, 16, 30, "the board plays every 17th frame: 1.76 fps"},
        {BoardFormat::Qmb2, 64, 32, 16, 30, ""}, // the stream keeps every frame
        {BoardFormat::Qia, 64, 32, 16, 30, ""},
    };
    for (const auto& c : cases) {
        ConvertParams p;
        p.format = c.format;
        p.modulesAcross = c.across;
        p.modulesDown = c.down;
        p.moduleWidth = p.moduleHeight = c.moduleSize;
        p.fps = c.fps;
        EXPECT_EQ(FrameStepNote(p, QString::fromLatin1(kFrameStepPattern)),
                  QString::fromLatin1(c.note))
            << c.across << "x" << c.down;
    }
    ConvertParams big;
    big.format = BoardFormat::Qmd;
    big.modulesAcross = 16;
    big.modulesDown = 8;
    // A translated pattern gets the bare number, without an English ordinal ending.
    EXPECT_EQ(FrameStepNote(big, QStringLiteral("보드는 %1번째 프레임마다 재생합니다: %2 fps")),
              QStringLiteral("보드는 2번째 프레임마다 재생합니다: 15 fps"));
}

TEST(BoardFrameExtraction, KeepsTheSelectedFramesOfTheCropAtTheBoardSize) {
    const auto filterOf = [](int step, int cropW, const QString& sourceFilters) {
        const QString select = RateMapping(100, 30, 30, std::uint32_t(step)).SelectExpression();
        const QStringList args = ExtractBoardFramesArguments("/m/a.mp4", "/w/", 1024, 512, select,
                                                             10, 20, cropW, 300, sourceFilters);
        // With passthrough, ffmpeg does not duplicate frames to fill the gaps that select leaves.
        EXPECT_EQ(args.mid(4), (QStringList{"-fps_mode", "passthrough", "-y", "/w/img_%04d.bmp"}));
        return args.value(3);
    };
    EXPECT_EQ(filterOf(1, 0, QString()), "scale=1024:512");
    EXPECT_EQ(filterOf(22, 0, QString()), "select=not(mod(n\\,22)),scale=1024:512");
    // The source filter runs first, as yadif needs neighbouring frames that select would drop.
    // Crop precedes scale because its numbers are source pixels. A crop width of 0 omits the crop.
    EXPECT_EQ(filterOf(2, 400, "yadif"), "yadif,select=not(mod(n\\,2)),crop=400:300:10:20,"
                                         "scale=1024:512");
}

} // namespace
