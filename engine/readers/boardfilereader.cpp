/*
 * Opens a board file as one span of bytes and sends that span to the reader for the format its
 * magic names. Callers first fill a BoardFileBytes and keep it alive while the span is in use,
 * then either inspect the bytes or decode them. Inspection passes no sink, so it yields a report
 * alone, while decoding also hands out pictures and counts them. A movie stream takes a longer
 * path than the other two families: its report comes first, then the stream is restored and run
 * through ffmpeg.
 */
#include "engine/readers/boardfilereader.h"

#include "engine/board/formattable.h"
#include "engine/readers/boardfilefields.h"
#include "engine/readers/boardfileframes.h"
#include "engine/readers/boardfileqmb.h"
#include "engine/readers/boardfilestill.h"
#include "engine/readers/boardfilestreamdecode.h"
#include "engine/readers/h264pictures.h"

namespace {

BoardFileReport UnknownFile(ByteView bytes) {
    BoardFileReport report;
    if (bytes.empty()) {
        report.Problem(QStringLiteral("the file is empty"));
        return report;
    }
    QStringList magics;
    for (const BoardFormatInfo& f : BoardFormats()) {
        magics.append(QString::fromLatin1(f.magic));
    }
    // Quotes at most four bytes, so a file of one to three bytes is named without reading past its
    // end.
    report.Problem(QStringLiteral("not a board file: it begins with %1, not with %2")
                       .arg(HexBytes(bytes.first(std::min<std::size_t>(bytes.size(), 4))),
                            magics.join(QStringLiteral(", "))));
    return report;
}

} // namespace

bool BoardFileBytes::Open(const QString& path) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    const qint64 size = file_.size();
    // A range of length 0 cannot be mapped, so an empty file succeeds here with an empty span and
    // is reported later by UnknownFile.
    if (size == 0) {
        bytes_ = {};
        return true;
    }
    // The span points into the mapping, which QFile drops when it is destroyed, so the bytes live
    // no longer than this object.
    if (uchar* mapped = file_.map(0, size)) {
        bytes_ = {mapped, static_cast<std::size_t>(size)};
        return true;
    }
    copy_ = file_.readAll();
    if (copy_.size() != size) {
        error_ = file_.errorString();
        return false;
    }
    bytes_ = {reinterpret_cast<const std::uint8_t*>(copy_.constData()),
              static_cast<std::size_t>(copy_.size())};
    return true;
}

BoardFileReport InspectBoardFile(ByteView bytes) {
    const BoardFormatInfo* format = FindBoardFormat(bytes);
    if (format == nullptr) {
        return UnknownFile(bytes);
    }
    switch (format->family) {
    case BoardFamily::MovieStream:
        return ReadQmbFile(bytes).report;
    case BoardFamily::FrameSequence:
        return ReadFrameSequenceFile(bytes);
    case BoardFamily::Still:
        return ReadStillFile(bytes);
    }
    return UnknownFile(bytes);
}

BoardDecoding DecodeBoardFile(ByteView bytes, const QString& ffmpegPath,
                              const BoardPictureSink& sink, const StopToken& stop) {
    BoardDecoding decoding;
    const BoardPictureSink counting = [&](int frameNumber, const QImage& picture) {
        // Counted before the sink answers, so a picture on which the sink returns false is
        // included.
        ++decoding.pictures;
        return sink(frameNumber, picture);
    };
    const BoardFormatInfo* format = FindBoardFormat(bytes);
    if (format == nullptr) {
        decoding.report = UnknownFile(bytes);
        return decoding;
    }
    switch (format->family) {
    case BoardFamily::FrameSequence:
        decoding.report = ReadFrameSequenceFile(bytes, counting);
        break;
    case BoardFamily::Still:
        decoding.report = ReadStillFile(bytes, counting);
        break;
    case BoardFamily::MovieStream: {
        QmbReading reading = ReadQmbFile(bytes);
        // Moves only the report out; the size, the decodable flag and the rest of `reading` are
        // still needed below.
        decoding.report = std::move(reading.report);
        if (!reading.decodable || reading.imageWidth == 0 || reading.imageHeight == 0) {
            break;
        }
        const QByteArray stream = RestoreQmbStream(bytes, reading);
        const StreamPictures pictures =
            DecodeH264Stream(ffmpegPath, stream, static_cast<int>(reading.imageWidth),
                             static_cast<int>(reading.imageHeight), counting, stop);
        decoding.report.problems.append(pictures.problems);
        // A picture the decoder dropped without a word is still missing from the board.
        if (const int held = CountStreamPictures(stream); pictures.pictures != held) {
            decoding.report.problems.append(
                QStringLiteral("decoded %1 of %2 pictures").arg(pictures.pictures).arg(held));
        }
        break;
    }
    }
    return decoding;
}
