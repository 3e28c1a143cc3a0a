/*
 * Checks a still-picture file against its layout and, when a sink is given, turns its payload into
 * one RGB picture. Header faults are collected rather than ending the read at the first, and the
 * function returns early where the next step would lack a valid range, size or picture. The
 * payload is inflated once without storing anything, to test it, and a second time into a buffer
 * for decoding. The raw pixels then go through the RGB565 or the planar YUV converter.
 */
#include "engine/readers/boardfilestill.h"

#include "engine/base/crc16.h"
#include "engine/board/formattable.h"
#include "engine/readers/boardfilechunk.h"
#include "engine/readers/boardfilefields.h"
#include "engine/readers/boardfilepixels.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace {

// Ends just before the CRC field at byte 32, so neither the stored CRC nor the filler behind it
// enters the sum.
constexpr std::size_t kCrcCoveredBytes = 32;

// Expects width * height * 2 bytes with no padding between rows, which is why `p` runs on from row
// to row while the output asks for each scan line. Returns a null picture when QImage cannot
// allocate one; the caller reports that.
QImage DecodeRgb565(const QByteArray& raw, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull()) {
        return picture;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(raw.constData());
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x, p += 2) {
            out[x] = Rgb565ToRgb(GetLe16(p));
        }
    }
    return picture;
}

// Each chroma sample covers a 2 x 2 block; the last column or row of an odd-sized picture
// has none of its own and takes its neighbour's. A picture one pixel wide or high has no
// chroma at all and stays grey.
QImage DecodeYuv420(const QByteArray& raw, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull()) {
        return picture;
    }
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    // The planes lie back to back as Y, U, V, with chroma sizes rounded down. A 5 x 3 picture has
    // 15 Y bytes, then 2 x 1 U bytes at offset 15 and 2 x 1 V bytes at offset 17, 19 in all, which
    // agrees with StillRawBytes.
    const auto* yPlane = reinterpret_cast<const std::uint8_t*>(raw.constData());
    const std::uint8_t* uPlane = yPlane + static_cast<std::size_t>(width) * height;
    const std::uint8_t* vPlane = uPlane + static_cast<std::size_t>(chromaWidth) * chromaHeight;
    const bool hasChroma = chromaWidth > 0 && chromaHeight > 0;
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // With 3 rows there is one chroma row, so y = 2 gives 1 and is held to 0. With no chroma
        // rows this becomes -1, which is not used because `hasChroma` is then false.
        const int cy = std::min(y / 2, chromaHeight - 1);
        for (int x = 0; x < width; ++x) {
            std::uint8_t u = 128;
            std::uint8_t v = 128;
            if (hasChroma) {
                const std::size_t c =
                    static_cast<std::size_t>(cy) * chromaWidth + std::min(x / 2, chromaWidth - 1);
                u = uPlane[c];
                v = vPlane[c];
            }
            out[x] = YuvToRgb(yPlane[static_cast<std::size_t>(y) * width + x], u, v);
        }
    }
    return picture;
}

} // namespace

BoardFileReport ReadStillFile(ByteView bytes, const BoardPictureSink& sink) {
    BoardFileReport report;
    // The reads at fixed offsets below rely on this call having found a whole 64-byte header.
    const BoardFormatInfo* format =
        BeginBoardReport(bytes, BoardFamily::Still, "still-picture", report);
    if (format == nullptr) {
        return report;
    }
    const std::uint64_t fileSize = bytes.size();
    const bool planar = format->format == BoardFormat::Qib;

    // The names bind by position, not by name. They must follow the order of the members of
    // BoardHeaderWords, since these share one type and a swap would still compile.
    const auto [imageWidth, imageHeight, frameBytes, frameTotal, frameIntervalMs, tableOffset,
                dataOffset] = ReadBoardHeaderWords(bytes, report);
    const std::uint32_t payloadBytes = Word32At(bytes, 24);
    const std::uint32_t rawBytes = Word32At(bytes, 28);
    const std::uint16_t headerCrc = Word16At(bytes, 32);

    report.Field(QStringLiteral("payloadBytes"), payloadBytes);
    report.Field(QStringLiteral("rawBytes"), rawBytes);
    report.Field(QStringLiteral("headerCrc"), Hex16(headerCrc));
    report.Field(QStringLiteral("filler"), HexBytes(bytes.subspan(34, 30)));

    // A width or height of 0 has already been reported with the header words, so the size
    // comparisons are skipped rather than adding follow-on problems.
    const bool sizeKnown = imageWidth > 0 && imageHeight > 0;
    // Widened before multiplying: 60000 x 60000 pixels at 2 bytes come to 7200000000, more than 32
    // bits hold.
    const std::uint64_t pixels = std::uint64_t{imageWidth} * imageHeight;
    // For planar pictures with an odd side the two sizes differ, so they are checked apart. At 5 x
    // 3 frameBytes must be 15 * 3 / 2 = 22 while the raw data is 19 bytes; at 4 x 2 both are 12.
    const std::uint64_t expectedFrameBytes = planar ? pixels * 3 / 2 : pixels * 2;
    const std::uint64_t expectedRawBytes = StillRawBytes(planar, imageWidth, imageHeight);
    if (sizeKnown && frameBytes != expectedFrameBytes) {
        report.Problem(QStringLiteral("frameBytes is %1; a %2 x %3 picture needs %4")
                           .arg(frameBytes)
                           .arg(imageWidth)
                           .arg(imageHeight)
                           .arg(expectedFrameBytes));
    }
    if (sizeKnown && rawBytes != expectedRawBytes) {
        report.Problem(QStringLiteral("rawBytes is %1; the pixel data of a %2 x %3 picture is %4 "
                                      "bytes")
                           .arg(rawBytes)
                           .arg(imageWidth)
                           .arg(imageHeight)
                           .arg(expectedRawBytes));
    }
    if (frameTotal != 1) {
        report.Problem(QStringLiteral("frameTotal is %1, not 1").arg(frameTotal));
    }
    if (frameIntervalMs != 0) {
        report.Problem(QStringLiteral("frameIntervalMs is %1, not 0").arg(frameIntervalMs));
    }
    if (tableOffset != 0) {
        report.Problem(QStringLiteral("tableOffset is %1, not 0").arg(tableOffset));
    }
    if (dataOffset != kBoardHeaderBytes) {
        report.Problem(QStringLiteral("dataOffset is %1, not 64").arg(dataOffset));
    }
    const std::uint16_t crc = Crc16Xmodem(bytes.data(), kCrcCoveredBytes);
    if (headerCrc != crc) {
        report.Problem(QStringLiteral("headerCrc is %1; bytes 0 to 31 give %2")
                           .arg(Hex16(headerCrc), Hex16(crc)));
    }
    if (payloadBytes == 0) {
        report.Problem(QStringLiteral("payloadBytes is 0: the file holds no picture"));
    }
    // Has to come before the payload is cut out: an offset beyond the file would make the unsigned
    // `fileSize - dataOffset` wrap to a huge length.
    if (!DataOffsetInFile(dataOffset, fileSize, report)) {
        return report;
    }
    const std::uint64_t payloadEnd = std::uint64_t{dataOffset} + payloadBytes;
    if (payloadEnd > fileSize) {
        report.Problem(QStringLiteral("the payload of %1 bytes at offset %2 runs past the end of "
                                      "the file (%3 bytes)")
                           .arg(payloadBytes)
                           .arg(dataOffset)
                           .arg(fileSize));
    } else if (payloadEnd < fileSize) {
        report.Problem(QStringLiteral("%1 bytes follow the payload").arg(fileSize - payloadEnd));
    }
    if (!sizeKnown || payloadBytes == 0) {
        return report;
    }

    // A cut-off file is still tried with the bytes it has. With 1000 bytes in the file, an offset
    // of 64 and a payloadBytes of 2000, the view is 936 bytes long.
    const ByteView payload =
        bytes.subspan(dataOffset, std::min<std::uint64_t>(payloadBytes, fileSize - dataOffset));
    // Measured against the size computed from width and height, not the rawBytes field, so a wrong
    // field alone does not stop the picture from being decoded. No output buffer is needed for
    // this pass.
    const ChunkInflation inflation = InflateChunk(payload, expectedRawBytes);
    if (!inflation.ok) {
        report.Problem(QStringLiteral("payload: %1").arg(inflation.problem));
        return report;
    }
    // Surplus bytes are reported but do not prevent decoding.
    if (inflation.usedBytes < payload.size()) {
        report.Problem(QStringLiteral("payload: %1 bytes follow its CRC-32")
                           .arg(payload.size() - inflation.usedBytes));
    }
    if (!sink) {
        return report;
    }
    // Stands after the sink test, so a mere check has no pixel limit, and before the buffer and
    // the image are allocated.
    if (pixels > kMaxDecodedPixels) {
        report.Problem(QStringLiteral("a %1 x %2 picture is too large to decode")
                           .arg(imageWidth)
                           .arg(imageHeight));
        return report;
    }
    // Can start uninitialized because the pass below repeats an inflation that has just succeeded
    // with the same payload and size; its result is not looked at again for the same reason.
    QByteArray raw(static_cast<qsizetype>(expectedRawBytes), Qt::Uninitialized);
    InflateChunk(payload, expectedRawBytes,
                 [&raw](std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
                     std::memcpy(raw.data() + offset, data, size);
                 });
    const int w = static_cast<int>(imageWidth);
    const int h = static_cast<int>(imageHeight);
    const QImage picture = planar ? DecodeYuv420(raw, w, h) : DecodeRgb565(raw, w, h);
    if (picture.isNull()) {
        report.Problem(QStringLiteral("no memory for the picture"));
        return report;
    }
    // The sink's answer is ignored, as no further picture could be stopped.
    sink(1, picture);
    return report;
}
