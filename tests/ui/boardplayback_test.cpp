// Which frame of a board movie shows when: the loop, gaps left by damaged frames, pausing and
// stepping, on a clock the test moves.
#include "ui/boardplayback.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kMs = 1000;

// Frames numbered as given, each `periodMs` after the one before in file order.
BoardMovie Movie(std::vector<int> numbers, int fileFrames, std::int64_t periodMs) {
    BoardMovie movie;
    movie.fileFrames = fileFrames;
    movie.framePeriodUs = periodMs * kMs;
    for (int n : numbers) {
        movie.frames.push_back({n, (n - 1) * periodMs * kMs, QImage(2, 2, QImage::Format_RGB32)});
    }
    return movie;
}

TEST(BoardPlayback, ShowsEachFrameForItsPeriodRoundTheLoop) {
    // 66 ms: a frame-sequence file of a big board at 30 fps, one frame in two kept.
    const BoardMovie movie = Movie({1, 2, 3}, 3, 66);
    BoardPlayback playback;
    playback.SetMovie(&movie);
    EXPECT_FALSE(playback.Playing());
    const std::int64_t start = 1'000'000;
    playback.Play(start);
    struct Case {
        std::int64_t atMs;
        int index;
        std::int64_t nextChangeMs;
    };
    for (const Case c : {Case{0, 0, 66}, Case{65, 0, 66}, Case{66, 1, 132}, Case{197, 2, 198},
                         Case{198, 0, 264}, Case{198 * 10 + 70, 1, 198 * 10 + 132}}) {
        SCOPED_TRACE(c.atMs);
        const std::int64_t now = start + c.atMs * kMs;
        playback.Advance(now);
        EXPECT_EQ(playback.Index(), c.index);
        EXPECT_EQ(playback.NextChangeUs(now), start + c.nextChangeMs * kMs);
    }
}

TEST(BoardPlayback, AFrameLeftOutKeepsThePreviousOneShowingForItsTime) {
    const BoardMovie movie = Movie({1, 2, 4}, 5, 100); // frames 3 and 5 could not be read
    BoardPlayback playback;
    playback.SetMovie(&movie);
    EXPECT_EQ(playback.IndexAt(150 * kMs), 1);
    EXPECT_EQ(playback.IndexAt(250 * kMs), 1);
    EXPECT_EQ(playback.IndexAt(350 * kMs), 2);
    EXPECT_EQ(playback.IndexAt(450 * kMs), 2);
    EXPECT_EQ(playback.IndexAt(500 * kMs), 0);
    const BoardMovie lateStart = Movie({3, 4}, 4, 100);
    playback.SetMovie(&lateStart);
    EXPECT_EQ(playback.IndexAt(50 * kMs), 0); // before the first readable frame: it waits
}

// A movie shown from its first decoded picture goes on where it is when the rest arrive.
TEST(BoardPlayback, TheWholeMovieTakesOverWhereTheFirstPictureStood) {
    const BoardMovie first = Movie({1}, 5, 100);
    const BoardMovie whole = Movie({1, 2, 3, 4, 5}, 5, 100);
    BoardPlayback playback;
    playback.SetMovie(&first);
    const std::int64_t start = 1'000'000;
    playback.Play(start);
    playback.Advance(start + 250 * kMs);
    EXPECT_EQ(playback.Index(), 0); // only the first is there: it stays up
    const std::int64_t place = playback.PlaceUs(start + 250 * kMs);
    EXPECT_EQ(place, 250 * kMs);
    playback.ContinueWith(&whole, place, start + 250 * kMs);
    EXPECT_TRUE(playback.Playing());
    EXPECT_EQ(playback.Index(), 2);
    playback.Advance(start + 320 * kMs);
    EXPECT_EQ(playback.Index(), 3);
    EXPECT_EQ(playback.NextChangeUs(start + 320 * kMs), start + 400 * kMs);

    // Paused on a stepped-to frame, it stays on that frame and paused.
    playback.Step(1);
    const std::int64_t paused = playback.PlaceUs(start + 900 * kMs);
    EXPECT_EQ(paused, 400 * kMs);
    playback.ContinueWith(&whole, paused, start + 900 * kMs);
    EXPECT_FALSE(playback.Playing());
    EXPECT_EQ(playback.Frame()->number, 5);
}

TEST(BoardPlayback, PauseHoldsTheFrameAndStepsWrapAndPlayGoesOnFromThere) {
    const BoardMovie movie = Movie({1, 2, 3, 4}, 4, 40);
    BoardPlayback playback;
    playback.SetMovie(&movie);
    playback.Play(0);
    playback.Advance(85 * kMs);
    EXPECT_EQ(playback.Index(), 2);
    playback.Pause();
    EXPECT_FALSE(playback.Advance(500 * kMs));
    EXPECT_EQ(playback.Index(), 2);
    playback.Step(1);
    EXPECT_EQ(playback.Index(), 3);
    playback.Step(1);
    EXPECT_EQ(playback.Index(), 0);
    playback.Step(-1);
    EXPECT_EQ(playback.Index(), 3);
    playback.Play(1000 * kMs);
    EXPECT_TRUE(playback.Playing());
    playback.Advance(1010 * kMs);
    EXPECT_EQ(playback.Index(), 3); // frame 4 shows until 160 ms into the loop
    playback.Advance(1045 * kMs);
    EXPECT_EQ(playback.Index(), 0);
}

TEST(BoardPlayback, AStillOrAnEmptyMovieNeverPlays) {
    BoardMovie still = Movie({1}, 1, 0);
    BoardPlayback playback;
    playback.SetMovie(&still);
    playback.Play(0);
    EXPECT_FALSE(playback.Playing());
    EXPECT_NE(playback.Frame(), nullptr);
    const BoardMovie empty = Movie({}, 3, 33);
    playback.SetMovie(&empty);
    playback.Play(0);
    playback.Step(1);
    EXPECT_FALSE(playback.Playing());
    EXPECT_EQ(playback.Frame(), nullptr);
}

} // namespace
