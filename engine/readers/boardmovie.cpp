/*
 * Turns a board file into a list of pictures with show times, kept in memory for playing. The
 * timing is read from the header first, because the sink that stores the pictures computes each
 * show time from the frame period. The first stored picture triggers the start callback while
 * decoding goes on, and the report is added at the end.
 */
#include "engine/readers/boardmovie.h"

#include "engine/readers/boardfilefields.h"
#include "engine/readers/boardfileframes.h"
#include "engine/readers/boardfileqmb.h"
#include "engine/readers/boardfilereader.h"

#include <algorithm>

namespace {

// Integer division gives 33333 microseconds.
constexpr std::int64_t kFallbackPeriodUs = 1000000 / 30; // a period field of 0 plays at 30 fps

// The timing fields of the header; the readers have checked and reported them.
void ReadTiming(std::span<const std::uint8_t> bytes, BoardMovie& movie) {
    // An unknown or cut-off file keeps the zero defaults; decoding still runs and its report tells
    // why.
    if (movie.format == nullptr || bytes.size() < kBoardHeaderBytes) {
        return;
    }
    movie.boardWidth = Word16At(bytes, 4);
    movie.boardHeight = Word16At(bytes, 6);
    const std::uint32_t period = Word16At(bytes, 16);
    switch (movie.format->family) {
    case BoardFamily::MovieStream:
        movie.fileFrames = static_cast<int>(std::min<std::uint32_t>(
            Word32At(bytes, QmbFrameTotalAt(movie.format->format == BoardFormat::Qmc1)),
            INT32_MAX));
        // Multiplied before dividing, so the fraction of a second is not lost to integer division.
        movie.framePeriodUs = std::int64_t{period} * 1000000 / kQmbPeriodUnitsPerSecond;
        break;
    case BoardFamily::FrameSequence:
        movie.fileFrames =
            static_cast<int>(std::min<std::uint32_t>(Word32At(bytes, 12), INT32_MAX));
        // The field is in milliseconds: 40 becomes 40000 microseconds.
        movie.framePeriodUs = std::int64_t{period} * 1000;
        movie.frameStep =
            static_cast<int>(FrameStepOf(EvenUp(static_cast<std::uint64_t>(movie.boardWidth)),
                                         EvenUp(static_cast<std::uint64_t>(movie.boardHeight))));
        break;
    case BoardFamily::Still:
        movie.fileFrames = 1;
        // Returns before the fallback below, so a still keeps a period of 0.
        return;
    }
    if (movie.framePeriodUs <= 0) {
        movie.framePeriodUs = kFallbackPeriodUs;
    }
}

} // namespace

std::int64_t BoardMovie::LoopUs() const {
    // Uses the last frame's number rather than the count of frames, so gaps keep their time. With
    // 10 frames announced, a last number of 12 and a period of 40000, the loop lasts 480000
    // microseconds.
    const int last = frames.empty() ? 0 : frames.back().number;
    return std::max(fileFrames, last) * framePeriodUs;
}

QString BoardMovie::FirstProblem() const {
    return report.problems.isEmpty() ? QString() : report.problems.front();
}

BoardMovie DecodeBoardMovie(std::span<const std::uint8_t> bytes, const QString& ffmpegPath,
                            const BoardMovieStart& onFirstFrame, const StopToken& stop) {
    BoardMovie movie;
    movie.format = FindBoardFormat(bytes);
    ReadTiming(bytes, movie);
    std::uint64_t kept = 0;
    bool full = false;
    const BoardPictureSink keep = [&](int number, const QImage& picture) {
        // Added before the test, so the picture that crosses the limit is not stored. At 1920 x
        // 1080 and 4 bytes per pixel a picture takes 8294400 bytes, so 129 fit and the next one
        // stops the decoding.
        kept += static_cast<std::uint64_t>(picture.sizeInBytes());
        if (kept > kBoardMovieMemoryBytes) {
            full = true;
            return false;
        }
        // Taken from the file number, so a missing frame leaves a pause instead of pulling later
        // ones forward: frame 4 at 40000 is shown at 120000.
        const std::int64_t at = (number - 1) * movie.framePeriodUs;
        movie.frames.push_back({number, at, picture});
        if (movie.frames.size() == 1 && onFirstFrame) {
            // Passes the movie that is still being filled, so a callback has to copy what it wants
            // to keep.
            onFirstFrame(movie);
        }
        return true;
    };
    BoardDecoding decoding = DecodeBoardFile(bytes, ffmpegPath, keep, stop);
    movie.report = std::move(decoding.report);
    if (full) {
        movie.report.Note(QStringLiteral("only the first %1 frames fit into memory and are shown")
                              .arg(movie.frames.size()));
    }
    // Ensures that a movie without frames has at least one problem for FirstProblem to return.
    if (movie.frames.empty() && movie.report.Sound()) {
        movie.report.Problem(QStringLiteral("no picture could be decoded"));
    }
    return movie;
}

BoardMovie LoadBoardMovie(const QString& path, const QString& ffmpegPath,
                          const BoardMovieStart& onFirstFrame, const StopToken& stop) {
    // Has to outlive the decoding, which reads straight from its bytes.
    BoardFileBytes file;
    if (!file.Open(path)) {
        BoardMovie movie;
        movie.report.Problem(QStringLiteral("cannot read the file: ") + file.ErrorString());
        return movie;
    }
    return DecodeBoardMovie(file.Bytes(), ffmpegPath, onFirstFrame, stop);
}
