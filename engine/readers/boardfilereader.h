#pragma once

#include "engine/base/stoptoken.h"
#include "engine/readers/boardfilereport.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <span>

// Reading any board file: its bytes, its report, its pictures.

// The bytes of one file, mapped into memory where the platform allows (else read whole).
class BoardFileBytes {
public:
    BoardFileBytes() = default;
    BoardFileBytes(const BoardFileBytes&) = delete;
    BoardFileBytes& operator=(const BoardFileBytes&) = delete;

    bool Open(const QString& path); // false with ErrorString() when it cannot be read
    QString ErrorString() const { return error_; }
    std::span<const std::uint8_t> Bytes() const { return bytes_; }

private:
    QFile file_;
    QByteArray copy_;
    std::span<const std::uint8_t> bytes_;
    QString error_;
};

// The report of whichever format the bytes begin with.
BoardFileReport InspectBoardFile(std::span<const std::uint8_t> bytes);

struct BoardDecoding {
    BoardFileReport report; // as InspectBoardFile gives it, plus what decoding found
    int pictures = 0;       // handed to the sink
};

// Decodes every sound picture of any board file into `sink`; a .qmb stream is restored and
// decoded with ffmpeg from `ffmpegPath`, which a stop of `stop` ends.
BoardDecoding DecodeBoardFile(std::span<const std::uint8_t> bytes, const QString& ffmpegPath,
                              const BoardPictureSink& sink, const StopToken& stop = {});
