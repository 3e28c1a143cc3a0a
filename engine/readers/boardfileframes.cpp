/*
 * Checks a frame-sequence board file against the rules of its layout and, when given a sink, hands
 * over its frames as pictures. The header fields are tested first, then the frame table, then each
 * compressed chunk, and findings go into one BoardFileReport so that a single pass lists as many
 * as it can. Reading ends early only where later offsets could no longer be trusted. Each chunk is
 * inflated through FrameValueCheck, and a second time through FrameAssembler if a picture is
 * wanted.
 */
#include "engine/readers/boardfileframes.h"

#include "engine/board/formattable.h"
#include "engine/readers/boardfilechunk.h"
#include "engine/readers/boardfilefields.h"
#include "engine/readers/boardfilepixels.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr std::size_t kMaxFrameProblems = 20; // detailed lines; the rest are counted
constexpr std::size_t kMaxListedFrames = 10;
constexpr std::uint32_t kRateNumerator = 1000; // frameIntervalMs = frameStep x (1000 / fps)

// Frame numbers as the operator sees them (from 1), the first few and a count of the rest.
QString ListOfFrames(const std::vector<std::uint64_t>& numbers, std::uint64_t total) {
    // numbers holds only the first few and total counts them all: 12 missing frames print ten
    // numbers and " and 2 more".
    QStringList parts;
    for (std::uint64_t n : numbers) {
        parts.append(QString::number(n));
    }
    QString text = parts.join(QStringLiteral(", "));
    if (total > numbers.size()) {
        text += QStringLiteral(" and %1 more").arg(total - numbers.size());
    }
    return text;
}

// Collects frame problems, keeping the report readable when every frame is broken.
class FrameProblems {
public:
    explicit FrameProblems(BoardFileReport& report) : report_(report) {}
    // The limit counts lines, not frames, as one frame can add several.
    void Add(std::uint64_t frameNumber, const QString& text) {
        if (listed_ < kMaxFrameProblems) {
            report_.Problem(QStringLiteral("frame %1: %2").arg(frameNumber).arg(text));
            ++listed_;
        } else {
            ++unlisted_;
        }
    }
    // To be called once, after the last Add, or the problems beyond the limit go unmentioned.
    void Finish() {
        if (unlisted_ > 0) {
            report_.Problem(
                QStringLiteral("%1 more frame problems of the same kinds").arg(unlisted_));
        }
    }

private:
    BoardFileReport& report_;
    std::size_t listed_ = 0;
    std::uint64_t unlisted_ = 0;
};

// Watches the inflated frame data: colour bytes are 6-bit, the fourth byte of a 4-byte pixel
// is zero.
class FrameValueCheck {
public:
    FrameValueCheck(std::uint32_t pixelBytes, std::uint64_t evenWidth)
        : pixelBytes_(pixelBytes), evenWidth_(evenWidth) {}

    // channel_ is kept between calls, so a piece may end in the middle of a pixel. One object
    // serves one frame, as its counts and first positions are not reset.
    void operator()(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint8_t v = data[i];
            if (channel_ < 3) {
                // The increment sits behind the &&, so it counts only values above 63, and
                // comparing the old count with 0 picks out the first of them.
                if (v > 63 && tooHigh_++ == 0) {
                    firstTooHigh_ = offset + i;
                    firstTooHighValue_ = v;
                }
            } else if (v != 0 && nonZeroFourth_++ == 0) {
                firstNonZeroFourth_ = offset + i;
            }
            // With 3 bytes per pixel channel_ goes back to 0 before it reaches 3, so the
            // fourth-byte test applies to 4-byte pixels only.
            if (++channel_ == pixelBytes_) {
                channel_ = 0;
            }
        }
    }

    void Report(FrameProblems& problems, std::uint64_t frameNumber) const {
        if (tooHigh_ > 0) {
            problems.Add(frameNumber,
                         QStringLiteral("%1 colour values above 63, the first %2 at %3")
                             .arg(tooHigh_)
                             .arg(firstTooHighValue_)
                             .arg(Where(firstTooHigh_)));
        }
        if (nonZeroFourth_ > 0) {
            problems.Add(frameNumber, QStringLiteral("%1 pixels with a non-zero fourth byte, the "
                                                     "first at %2")
                                          .arg(nonZeroFourth_)
                                          .arg(Where(firstNonZeroFourth_)));
        }
    }

private:
    QString Where(std::uint64_t offset) const {
        // Offsets count within the inflated frame, whose rows are evenWidth pixels long. With
        // 4-byte pixels and an even width of 128, offset 1030 is pixel 257, shown as (1, 2).
        const std::uint64_t pixel = offset / pixelBytes_;
        return QStringLiteral("pixel (%1, %2)").arg(pixel % evenWidth_).arg(pixel / evenWidth_);
    }

    std::uint32_t pixelBytes_;
    std::uint64_t evenWidth_;
    std::uint32_t channel_ = 0;
    std::uint64_t tooHigh_ = 0;
    std::uint64_t firstTooHigh_ = 0;
    std::uint8_t firstTooHighValue_ = 0;
    std::uint64_t nonZeroFourth_ = 0;
    std::uint64_t firstNonZeroFourth_ = 0;
};

// Builds the board's picture from the inflated rows: blue, green, red (and a zero byte) per
// pixel, each a 6-bit value; columns and rows beyond the board's size are dropped.
class FrameAssembler {
public:
    FrameAssembler(std::uint32_t pixelBytes, std::uint64_t evenWidth, int width, int height)
        : pixelBytes_(pixelBytes), row_(evenWidth * pixelBytes),
          picture_(width, height, QImage::Format_RGB32) {}

    void operator()(std::uint64_t, const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size;) {
            // Pieces need not end at row ends. With rows of 384 bytes, a piece of 1000 bytes fills
            // two rows and leaves 232 bytes for the next call to complete.
            const std::size_t take = std::min(size - i, row_.size() - filled_);
            std::copy(data + i, data + i + take,
                      row_.begin() + static_cast<std::ptrdiff_t>(filled_));
            filled_ += take;
            i += take;
            if (filled_ == row_.size()) {
                FlushRow();
            }
        }
    }

    const QImage& Picture() const { return picture_; }

private:
    void FlushRow() {
        // Reset before the height test, so that the extra row of an odd-height picture is also
        // taken in and dropped.
        filled_ = 0;
        if (rowIndex_ >= picture_.height()) {
            return;
        }
        auto* out = reinterpret_cast<QRgb*>(picture_.scanLine(rowIndex_++));
        for (int x = 0; x < picture_.width(); ++x) {
            const std::uint8_t* p = row_.data() + static_cast<std::size_t>(x) * pixelBytes_;
            // The stored order is blue first while qRgb takes red first, hence the indexes from 2
            // down to 0.
            out[x] = qRgb(SixBitToEightBit(p[2]), SixBitToEightBit(p[1]), SixBitToEightBit(p[0]));
        }
    }

    std::uint32_t pixelBytes_;
    std::vector<std::uint8_t> row_;
    std::size_t filled_ = 0;
    int rowIndex_ = 0;
    QImage picture_;
};

} // namespace

// Returns the report even when the checks end early. The sink is optional: without it the chunks
// are inflated and checked but no pictures are built.
BoardFileReport ReadFrameSequenceFile(ByteView bytes, const BoardPictureSink& sink) {
    BoardFileReport report;
    const BoardFormatInfo* format =
        BeginBoardReport(bytes, BoardFamily::FrameSequence, "frame-sequence", report);
    if (format == nullptr) {
        return report;
    }
    const std::uint64_t fileSize = bytes.size();

    const auto [imageWidth, imageHeight, frameBytes, frameTotal, frameIntervalMs, tableOffset,
                dataOffset] = ReadBoardHeaderWords(bytes, report);
    const std::uint32_t maxChunkBytes = Word32At(bytes, 24);
    // Bytes 28 to 63 fill the header up to its 64 bytes. subspan does not check its range, so this
    // relies on a whole header being present.
    const ByteView reserved = bytes.subspan(28, 36);

    report.Field(QStringLiteral("maxChunkBytes"), maxChunkBytes);
    report.Field(QStringLiteral("reserved"), HexBytes(reserved));

    const std::uint32_t pixelBytes = format->pixelBytes;
    const std::uint32_t entryBytes = format->tableEntryBytes;

    // The picture size decides everything about the frames.
    const bool sizeKnown = imageWidth > 0 && imageHeight > 0;
    // Frames are stored with both sides rounded up to even: a 127 x 63 board has frames of 128 x
    // 64, which at 3 bytes per pixel is 24576 bytes.
    const std::uint64_t evenWidth = EvenUp(imageWidth);
    const std::uint64_t evenHeight = EvenUp(imageHeight);
    const std::uint64_t frameSize = evenWidth * evenHeight * pixelBytes;
    if (sizeKnown) {
        if (frameBytes != frameSize) {
            report.Problem(QStringLiteral("frameBytes is %1; frames of %2 x %3 pixels of %4 bytes "
                                          "hold %5")
                               .arg(frameBytes)
                               .arg(evenWidth)
                               .arg(evenHeight)
                               .arg(pixelBytes)
                               .arg(frameSize));
        }
        const std::uint64_t frameStep = FrameStepOf(evenWidth, evenHeight);
        // The remainder is tested first because the division would hide it. With frameStep 2, an
        // interval of 66 gives 33, which is 1000 / 30 and passes; 120 gives 60, which no whole
        // rate yields (1000 / 16 is 62), and is reported.
        if (frameIntervalMs % frameStep != 0 ||
            !IsWholeRateQuotient(static_cast<std::uint32_t>(frameIntervalMs / frameStep),
                                 kRateNumerator)) {
            report.Problem(QStringLiteral("frameIntervalMs is %1; with frameStep %2 it must be %2 "
                                          "times 1000 divided by a whole frame rate")
                               .arg(frameIntervalMs)
                               .arg(frameStep));
        }
        if (evenWidth != imageWidth || evenHeight != imageHeight) {
            report.Note(QStringLiteral("frames are %1 x %2 pixels; the board shows the top-left "
                                       "%3 x %4")
                            .arg(evenWidth)
                            .arg(evenHeight)
                            .arg(imageWidth)
                            .arg(imageHeight));
        }
        if (frameStep > 1) {
            report.Note(
                QStringLiteral("frameStep %1: one source frame in %1 is kept").arg(frameStep));
        }
    }
    // A wrong tableOffset is reported but not followed: the table is read at byte 64 regardless.
    if (tableOffset != kBoardHeaderBytes) {
        report.Problem(QStringLiteral("tableOffset is %1, not 64").arg(tableOffset));
    }
    if (const auto at = FirstNonZero(reserved)) {
        report.Problem(QStringLiteral("reserved bytes 28 to 63 are not zero (byte %1 is %2)")
                           .arg(28 + *at)
                           .arg(reserved[*at]));
    }
    if (frameTotal == 0) {
        report.Problem(QStringLiteral("frameTotal is 0: the file holds no frames"));
    }

    // Widened to 64 bits before multiplying, so a huge frameTotal cannot wrap round and look
    // small. Ten entries of 2 bytes end at 84, and the data is then expected at 96.
    const std::uint64_t tableEnd = kBoardHeaderBytes + std::uint64_t{frameTotal} * entryBytes;
    const std::uint64_t expectedDataOffset = RoundUp64(tableEnd, 16);
    if (dataOffset != expectedDataOffset) {
        report.Problem(QStringLiteral("dataOffset is %1; the frame table of %2 entries ends at "
                                      "%3, rounded up to 16 that is %4")
                           .arg(dataOffset)
                           .arg(frameTotal)
                           .arg(tableEnd)
                           .arg(expectedDataOffset));
    }
    if (tableEnd > fileSize) {
        report.Problem(QStringLiteral("the frame table of %1 entries of %2 bytes runs past the end "
                                      "of the file: it ends at %3, the file has %4 bytes")
                           .arg(frameTotal)
                           .arg(entryBytes)
                           .arg(tableEnd)
                           .arg(fileSize));
        // entryAt reads without a range check, so nothing below may run unless the whole table
        // lies in the file.
        return report;
    }
    // The file may end inside the padding. tableEnd is at most fileSize here, so the length below
    // cannot go negative.
    const std::uint64_t paddingEnd = std::min(expectedDataOffset, fileSize);
    if (const auto at = FirstNonZero(bytes.subspan(tableEnd, paddingEnd - tableEnd))) {
        report.Problem(QStringLiteral("the padding after the frame table is not zero (byte %1)")
                           .arg(tableEnd + *at));
    }

    auto entryAt = [&](std::uint64_t i) -> std::uint64_t {
        // Entries are 2 or 4 bytes wide, depending on the format. An entry is the size of its
        // frame's chunk, not an offset.
        const std::size_t at = kBoardHeaderBytes + i * entryBytes;
        return entryBytes == 2 ? Word16At(bytes, at) : Word32At(bytes, at);
    };

    std::uint64_t largest = 0;
    std::vector<std::uint64_t> missing;
    std::uint64_t missingCount = 0;
    std::vector<std::uint64_t> unaligned;
    std::uint64_t unalignedCount = 0;
    for (std::uint64_t i = 0; i < frameTotal; ++i) {
        const std::uint64_t e = entryAt(i);
        largest = std::max(largest, e);
        if (e == 0) {
            // The counter rises for each missing frame, while the list stops at kMaxListedFrames.
            if (missingCount++ < kMaxListedFrames) {
                missing.push_back(i + 1);
            }
        } else if (e % 16 != 0) {
            if (unalignedCount++ < kMaxListedFrames) {
                unaligned.push_back(i + 1);
            }
        }
    }
    // A largest chunk of 5000 bytes calls for 5120; a table of zeros calls for 0.
    const std::uint64_t expectedMaxChunk = RoundUp64(largest, 256);
    if (maxChunkBytes != expectedMaxChunk) {
        report.Problem(QStringLiteral("maxChunkBytes is %1; the largest chunk is %2 bytes, rounded "
                                      "up to 256 that is %3")
                           .arg(maxChunkBytes)
                           .arg(largest)
                           .arg(expectedMaxChunk));
    }
    if (unalignedCount > 0) {
        report.Problem(QStringLiteral("table entries that are not multiples of 16: frames %1")
                           .arg(ListOfFrames(unaligned, unalignedCount)));
    }
    if (missingCount > 0) {
        report.Note(QStringLiteral("missing frames (table entry 0): %1")
                        .arg(ListOfFrames(missing, missingCount)));
        // Single missing frames are only a note, as the format allows them; a file without one
        // picture is a problem.
        if (missingCount == frameTotal) {
            report.Problem(QStringLiteral("every table entry is 0: no frame holds a picture"));
        }
    }
    if (!DataOffsetInFile(dataOffset, fileSize, report)) {
        // The chunks are located from dataOffset, so without a usable one there is nothing more to
        // check.
        return report;
    }

    // The pixel limit holds back only the building of pictures; larger frames still have their
    // chunks checked.
    const bool decodable =
        sizeKnown && std::uint64_t{imageWidth} * imageHeight <= kMaxDecodedPixels;
    if (sink && sizeKnown && !decodable) {
        report.Problem(QStringLiteral("frames of %1 x %2 pixels are too large to decode")
                           .arg(imageWidth)
                           .arg(imageHeight));
    }
    FrameProblems frameProblems(report);
    // Chunks lie back to back, so a chunk's place is dataOffset plus the entries before it. The
    // header's own value is used, even when it differs from the expected one reported above.
    std::uint64_t position = dataOffset;
    bool overran = false;
    bool stopped = false;
    for (std::uint64_t i = 0; i < frameTotal && sizeKnown; ++i) {
        const std::uint64_t e = entryAt(i);
        if (e == 0) {
            // A missing frame takes no bytes and is not passed to the sink, but it keeps its
            // number: if frame 2 is missing, the sink gets 1 and then 3.
            continue;
        }
        // Later chunks would start even further on, so they are counted in this one line instead
        // of each being reported.
        if (position + e > fileSize) {
            std::uint64_t later = 0;
            for (std::uint64_t j = i + 1; j < frameTotal; ++j) {
                later += entryAt(j) != 0 ? 1 : 0;
            }
            QString text = QStringLiteral("its chunk of %1 bytes at offset %2 runs past the end of "
                                          "the file (%3 bytes)")
                               .arg(e)
                               .arg(position)
                               .arg(fileSize);
            if (later > 0) {
                text += QStringLiteral("; %1 later chunks lie beyond it").arg(later);
            }
            frameProblems.Add(i + 1, text);
            overran = true;
            break;
        }
        const ByteView chunk = bytes.subspan(position, e);
        // Moved on before inflating, so a broken chunk does not shift the place of the frames
        // after it.
        position += e;
        FrameValueCheck check(pixelBytes, evenWidth);
        // std::function copies what it is given; std::ref lets the counts land in check itself,
        // where Report reads them.
        const ChunkInflation inflation = InflateChunk(chunk, frameSize, std::ref(check));
        if (!inflation.ok) {
            frameProblems.Add(i + 1, inflation.problem);
            // A chunk that does not inflate or fails its CRC-32 yields no value report and no
            // picture.
            continue;
        }
        // What is left after the stream and its CRC-32 should be zero padding up to the next
        // multiple of 16: a chunk of 4096 bytes with 4085 used leaves 11, while 16 or more is too
        // much.
        const std::uint64_t tail = e - inflation.usedBytes;
        if (tail >= 16) {
            frameProblems.Add(i + 1, QStringLiteral("%1 bytes follow the CRC-32 in its chunk; the "
                                                    "padding to 16 is at most 15")
                                         .arg(tail));
        } else if (FirstNonZero(chunk.subspan(inflation.usedBytes))) {
            frameProblems.Add(i + 1, QStringLiteral("the padding after the CRC-32 is not zero"));
        }
        check.Report(frameProblems, i + 1);

        if (sink && decodable) {
            FrameAssembler assembler(pixelBytes, evenWidth, static_cast<int>(imageWidth),
                                     static_cast<int>(imageHeight));
            // QImage is null when its memory could not be had; the following frames are still
            // tried.
            if (assembler.Picture().isNull()) {
                frameProblems.Add(i + 1, QStringLiteral("no memory for its picture"));
                continue;
            }
            // Inflated a second time, so that a picture is built only from a chunk that the first
            // pass found whole. Wrong colour values or padding do not hold the picture back.
            InflateChunk(chunk, frameSize, std::ref(assembler));
            // A sink that returns false ends the walk; the problems found up to then stay in the
            // report.
            if (!sink(static_cast<int>(i + 1), assembler.Picture())) {
                stopped = true;
                break;
            }
        }
    }
    frameProblems.Finish();
    // Only a walk that reached the last entry knows where the chunks end; after an overrun or a
    // stop, position would make real chunks look like surplus bytes.
    if (sizeKnown && !overran && !stopped && position < fileSize) {
        report.Problem(QStringLiteral("%1 bytes follow the last chunk (the chunks end at %2)")
                           .arg(fileSize - position)
                           .arg(position));
    }
    return report;
}
