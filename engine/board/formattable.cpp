/*
 * Holds the table with one row for each board format, and finds rows by enum value, by a file's
 * first bytes or by its extension. The rows are constant and live as long as the program, so the
 * returned pointers and references stay valid and are not freed.
 */
#include "engine/board/formattable.h"

#include <QFileInfo>

#include <array>
#include <cstring>

namespace {

using enum BoardFormat;
using BoardFamily::FrameSequence;
using BoardFamily::MovieStream;
using SourceKind::Movie;

constexpr int kQmaModuleLimit = 128;

// Rows must stand in the enum's order, because InfoOf uses the enum value as the index: Qmd is 3,
// the fourth row.
constexpr std::array<BoardFormatInfo, 6> kFormats{{
    {Qmb2, "QMB2", MovieStream, Movie, ".qmb", "QMB", 3, 2, 0, "QMB Save",
     "QMB Files(*.qmb)|*.qmb||"},
    {Qmc1, "QMC1", MovieStream, Movie, ".qmb", "QMB", 3, 2, 0, "QMB Save",
     "QMB Files(*.qmb)|*.qmb||"},
    {Qma, "QMA2", FrameSequence, Movie, ".qma", "QMA", 3, 2, kQmaModuleLimit, "QMA Save",
     "QMA Files(*.qma)|*.qma||"},
    {Qmd, "QMD1", FrameSequence, Movie, ".qmd", "QMD", 4, 4, 0, "QMD Save",
     "QMD Files(*.qmd)|*.qmd||"},
    {Qia, "QIA1", BoardFamily::Still, SourceKind::Still, ".qia", "QIA", 2, 0, 0, "QIA Save",
     "QIA Files(*.qia)|*.qia||"},
    {Qib, "QIB1", BoardFamily::Still, SourceKind::Still, ".qib", "QIB", 0, 0, 0, "QIB Save",
     "QIB Files(*.qib)|*.qib||"},
}};

} // namespace

std::span<const BoardFormatInfo> BoardFormats() {
    return kFormats;
}

const BoardFormatInfo& InfoOf(BoardFormat format) {
    return kFormats[static_cast<std::size_t>(format)];
}

const BoardFormatInfo* FindBoardFormat(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) {
        return nullptr;
    }
    for (const BoardFormatInfo& f : kFormats) {
        // Four bytes are compared, leaving out the magic's closing zero.
        if (std::memcmp(bytes.data(), f.magic, 4) == 0) {
            return &f;
        }
    }
    return nullptr;
}

const BoardFormatInfo* FormatOfExtension(const QString& path) {
    // Only the part after the last dot counts: "a.b.QMB" gives ".qmb".
    const QString suffix = u'.' + QFileInfo(path).suffix().toLower();
    for (const BoardFormatInfo& f : kFormats) {
        if (suffix == QLatin1String(f.extension)) {
            return &f;
        }
    }
    return nullptr;
}
