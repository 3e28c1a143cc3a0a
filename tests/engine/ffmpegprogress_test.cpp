/*
 * Feeds report lines one at a time and reads the percentage after each, so what the object
 * remembers between lines is tested along with the parsing. A second test checks that the progress
 * options go in front of an otherwise unchanged ffmpeg argument list.
 */
#include "engine/media/ffmpegprogress.h"

#include <gtest/gtest.h>

namespace {

// Needs as many percents as lines, since the two lists are compared whole.
struct ProgressCase {
    const char* name;
    double durationMs;
    long long frames;
    std::vector<QByteArray> lines;
    std::vector<int> percents; // after each line
};

// What ffmpeg's -progress report makes of the percentage: time first, frames when the length
// is unknown, 100 only at the end, never backwards, and garbage ignored.
TEST(FfmpegProgress, ReportLinesGiveThePercentage) {
    // Times arrive in microseconds: 500000 is 500 ms, a quarter of 2000 ms, hence 25. Without a
    // duration, frame 10 of 40 gives the same 25. A time of 5000 ms against 1000 ms is held at 99,
    // because 100 is kept for progress=end.
    const ProgressCase cases[] = {
        {"time against the duration",
         2000,
         50,
         {"frame=10", "out_time_us=500000", "out_time_us=1000000", "progress=continue"},
         {0, 25, 50, 50}},
        {"frames when the duration is unknown", 0, 40, {"frame=10", "frame=30"}, {25, 75}},
        {"time past the duration stops short of 100, the end reaches it",
         1000,
         0,
         {"out_time_us=5000000", "progress=end"},
         {99, 100}},
        {"never backwards", 1000, 0, {"out_time_us=600000", "out_time_us=200000"}, {60, 60}},
        {"nothing known: only the end",
         0,
         0,
         {"frame=5", "out_time_us=1000", "progress=end"},
         {0, 0, 100}},
        {"garbage is ignored",
         1000,
         0,
         {"", "out_time_us=N/A", "out_time_us=-5", "no equals sign", "out_time_us=100000"},
         {0, 0, 0, 0, 10}},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, as a percentage that never falls would carry over into the
        // next one.
        FfmpegProgress progress(c.durationMs, c.frames);
        std::vector<int> seen;
        for (const QByteArray& line : c.lines) {
            progress.Feed(line);
            seen.push_back(progress.Percent());
        }
        EXPECT_EQ(seen, c.percents);
    }
}

TEST(FfmpegProgress, ProgressOptionsComeFirstAndLeaveTheCommandAsItWas) {
    const QStringList command{"-i", "in.mp4", "-y", "out.264"};
    EXPECT_EQ(WithProgressOutput(command),
              (QStringList{"-progress", "pipe:1", "-stats_period", "0.1", "-nostats", "-i",
                           "in.mp4", "-y", "out.264"}));
}

} // namespace
