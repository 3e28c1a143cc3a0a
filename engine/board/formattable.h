#pragma once

#include "engine/board/boardformat.h"
#include "engine/board/convertparams.h"

#include <QString>

#include <cstdint>
#include <span>

// The facts of one board file format, in one row: what the writers write, what the readers
// check (they keep their own layout arithmetic), what the console's extension lookup and the
// Save dialog show. Adding a format means adding a row here and its writer to the job's
// table (engine/job/formatwriters.h).
struct BoardFormatInfo {
    BoardFormat format;
    char magic[5]; // the first four bytes of the file
    BoardFamily family;
    SourceKind source;             // what the format is made from
    const char* extension;         // ".qmb"
    const char* name;              // "QMB", for messages
    std::uint32_t pixelBytes;      // bytes per pixel of the frame data; 0 where planar (QIB)
    std::uint32_t tableEntryBytes; // bytes per table entry; 0 without a table
    int moduleLimit;               // the most modules the format can hold; 0 for no limit
    const char* saveTitle;         // "QMB Save"
    const char* saveFilter;        // "|"-separated description and pattern pairs
};

// Every format, in the order of BoardFormat.
std::span<const BoardFormatInfo> BoardFormats();

const BoardFormatInfo& InfoOf(BoardFormat format);

// The row of the job's format.
inline const BoardFormatInfo& FormatFor(const ConvertParams& params) {
    return InfoOf(params.format);
}

inline bool IsStillFormat(BoardFormat format) {
    return InfoOf(format).source == SourceKind::Still;
}

// The format whose magic the bytes begin with; nullptr when they begin with none (or hold
// fewer than four bytes).
const BoardFormatInfo* FindBoardFormat(std::span<const std::uint8_t> bytes);

// The first format, in table order, whose extension `path` ends with (any case): .qmb gives
// QMB2. nullptr when none does.
const BoardFormatInfo* FormatOfExtension(const QString& path);

// Whether the format's writer reads the source itself (the movie stream) rather than the
// preview frames: its job needs no preview frames but the thumbnail.
inline bool ReadsSourceItself(const BoardFormatInfo& info) {
    return info.family == BoardFamily::MovieStream;
}
