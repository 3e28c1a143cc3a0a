#pragma once

#include <QByteArray>
#include <QStringList>

// Reads the "key=value" lines that ffmpeg writes with -progress and tells how far the run is:
// the output time against the expected duration, or the frame count against the expected
// frames when the duration is not known.
class FfmpegProgress {
public:
    // Either expectation may be 0 (unknown); with both unknown only the end is seen.
    FfmpegProgress(double expectedDurationMs, long long expectedFrames)
        : expectedDurationMs_(expectedDurationMs), expectedFrames_(expectedFrames) {}

    // Takes one line; true when the percentage changed.
    bool Feed(const QByteArray& line);

    int Percent() const { return percent_; } // 0 to 100

private:
    double expectedDurationMs_;
    long long expectedFrames_;
    int percent_ = 0;
};

// The arguments that make ffmpeg write its progress to standard output ten times a second and
// keep its stderr for errors, placed before `arguments`.
QStringList WithProgressOutput(const QStringList& arguments);
