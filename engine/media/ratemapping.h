#pragma once

#include <QString>

#include <cstdint>

// How a file played at its own rate keeps the running time of the frames it is made from. The
// board shows file frame k from k x frameStep / fps seconds on; that frame is the source frame
// on screen at that moment, the source's frames coming at their own steady rate (the preview
// frames' rate). A source slower than the file repeats frames, a faster one skips some.
class RateMapping {
public:
    // `sourceFrames` frames at `sourceRate` per second, for a file of `fps` frames per second
    // that keeps one frame in `frameStep`. A source rate of 0 (unknown) is taken as the file's
    // own: file frame k is then source frame k x frameStep.
    RateMapping(int sourceFrames, double sourceRate, int fps, std::uint32_t frameStep);

    // The source's running time in file frames, rounded up: the last file frame begins before
    // the source ends, so the file lasts as long as the source or at most one file frame
    // longer. (Rounding up also makes up for the file's whole-millisecond frame interval, which
    // runs a little short at rates that do not divide 1000.)
    std::uint64_t FileFrames() const;

    // The source frame (from 0) that file frame `fileFrame` shows; never past the last.
    std::uint64_t SourceFrameOf(std::uint64_t fileFrame) const;

    // An ffmpeg select expression, its commas escaped for a filter chain, that passes exactly
    // the source frames some file frame shows; empty when every source frame is shown.
    QString SelectExpression() const;

private:
    std::uint64_t sourceFrames_ = 0;
    double perFileFrame_ = 1; // source frames per file frame
};
