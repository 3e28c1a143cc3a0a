#pragma once

#include "engine/board/formattable.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What a reader found in one board file: every header field as it reads, the facts worth
// knowing that are not faults, and one line per broken promise of the layout.
struct BoardFileField {
    QString key;
    QString value;
};

struct BoardFileReport {
    QString format; // the magic, or empty when the file is no board file
    QList<BoardFileField> fields;
    QStringList notes;
    QStringList problems;

    bool Sound() const { return problems.isEmpty(); }
    void Field(const QString& key, const QString& value) { fields.append({key, value}); }
    void Field(const QString& key, quint64 value) { Field(key, QString::number(value)); }
    void Note(const QString& text) { notes.append(text); }
    void Problem(const QString& text) { problems.append(text); }
};

// Receives each decoded picture as the board shows it (board size, 8 bits per channel).
// `frameNumber` counts from 1 in file order; a skipped frame leaves its number out.
// Returning false stops the decoding.
using BoardPictureSink = std::function<bool(int frameNumber, const QImage& picture)>;

// Checks that `bytes` begin with the magic of a format of `family` and hold its whole 64-byte
// header, and sets report.format. nullptr, with the problem reported, when they do not;
// `what` names the family in that line ("a movie stream file ... QMB2 or QMC1").
const BoardFormatInfo* BeginBoardReport(std::span<const std::uint8_t> bytes, BoardFamily family,
                                        const char* what, BoardFileReport& report);

// The header words that frame-sequence and still files share (bytes 4 to 23).
struct BoardHeaderWords {
    std::uint32_t imageWidth;
    std::uint32_t imageHeight;
    std::uint32_t frameBytes;
    std::uint32_t frameTotal;
    std::uint32_t frameIntervalMs;
    std::uint32_t tableOffset;
    std::uint32_t dataOffset;
};

// Reads the shared header words of a file BeginBoardReport accepted, reports them after the
// magic, and reports a picture width or height of 0.
BoardHeaderWords ReadBoardHeaderWords(std::span<const std::uint8_t> bytes, BoardFileReport& report);

// False, with the problem reported, when `dataOffset` lies past the end of the file.
bool DataOffsetInFile(std::uint32_t dataOffset, std::uint64_t fileSize, BoardFileReport& report);
