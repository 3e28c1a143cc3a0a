#pragma once

#include "engine/base/stoptoken.h"
#include "engine/board/formattable.h"
#include "engine/readers/boardfilereport.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// A board file as the board plays it: every picture that can be read, with the time it is
// shown, and the timing of the whole loop.

struct BoardMovieFrame {
    int number = 0;            // in file order, from 1 (a frame that cannot be read is left out)
    std::int64_t showAtUs = 0; // from the start of the loop
    QImage picture;            // board size, 8 bits per channel
};

struct BoardMovie {
    BoardFileReport report; // as `info` gives it, plus what decoding found
    const BoardFormatInfo* format = nullptr;
    int boardWidth = 0;
    int boardHeight = 0;
    int fileFrames = 0;             // frames the header announces (1 for a still)
    int frameStep = 1;              // source frames per file frame (frame sequences of big boards)
    std::int64_t framePeriodUs = 0; // between two file frames; 0 for a still
    std::vector<BoardMovieFrame> frames;

    bool Still() const { return format != nullptr && format->family == BoardFamily::Still; }
    // One pass of the loop: every announced (or decoded, if more) frame for its period.
    std::int64_t LoopUs() const;
    // The first problem of the report, empty when the file is sound.
    QString FirstProblem() const;
};

// Decoded pictures kept in memory at most; later frames are left out with a note.
inline constexpr std::uint64_t kBoardMovieMemoryBytes = std::uint64_t{1} << 30;

// Called once, as soon as the first picture is decoded, with the movie so far: its timing and
// that picture, the report not yet made. On the decoding thread.
using BoardMovieStart = std::function<void(const BoardMovie& sofar)>;

// Decodes `bytes` with the board-file readers; a .qmb stream is restored and decoded by ffmpeg
// from `ffmpegPath` in a private work folder, which a stop of `stop` ends. A damaged file gives
// what can be read.
BoardMovie DecodeBoardMovie(std::span<const std::uint8_t> bytes, const QString& ffmpegPath,
                            const BoardMovieStart& onFirstFrame = {}, const StopToken& stop = {});

// As above for the file at `path`; a file that cannot be read gives a movie without frames
// whose report names why.
BoardMovie LoadBoardMovie(const QString& path, const QString& ffmpegPath,
                          const BoardMovieStart& onFirstFrame = {}, const StopToken& stop = {});
