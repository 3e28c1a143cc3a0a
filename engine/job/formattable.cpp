/*
 * Maps a job to its output format and writer through one ordered table. FormatFor walks the rows
 * from the top and returns the first one that Matches accepts, so the row order is part of the
 * rule: a movie row placed after the one that takes any value would not be reached.
 */
#include "engine/job/formattable.h"

#include "engine/writers/framesequencewriter.h"
#include "engine/writers/qmbwriter.h"
#include "engine/writers/stillwriter.h"

#include <array>

namespace {

using Pick = OutputFormat::Pick;

constexpr int kQmaModuleLimit = 128;

// Tested from the top; the last movie row takes every other movieFormat value.
constexpr std::array kFormats{
    OutputFormat{true, Pick::NotZero, 0, ".qib", "QIB Save", "QIB Files(*.qib)|*.qib||",
                 &WriteQibFile, 0},
    OutputFormat{true, Pick::Equals, 0, ".qia", "QIA Save", "QIA Files(*.qia)|*.qia||",
                 &WriteQiaFile, 0},
    OutputFormat{false, Pick::Equals, 1, ".qma", "QMA Save", "QMA Files(*.qma)|*.qma||",
                 &WriteQmaFile, kQmaModuleLimit},
    OutputFormat{false, Pick::Equals, 2, ".qmd", "QMD Save", "QMD Files(*.qmd)|*.qmd||",
                 &WriteQmdFile, 0},
    OutputFormat{false, Pick::Any, 0, ".qmb", "QMB Save", "QMB Files(*.qmb)|*.qmb||", &WriteQmbFile,
                 0},
};

bool Matches(const OutputFormat& format, const ConvertParams& params) {
    if (format.forImages != params.sourceIsImage) {
        return false;
    }
    // Only the field for the source's kind counts: a movie job with movieFormat 7 fails the rows
    // for 1 and 2 and ends at .qmb, whatever imageFormat holds.
    const int field = params.sourceIsImage ? params.imageFormat : params.movieFormat;
    switch (format.pick) {
    case Pick::Equals:
        return field == format.value;
    case Pick::NotZero:
        return field != 0;
    case Pick::Any:
        return true;
    }
    return false;
}

} // namespace

std::span<const OutputFormat> OutputFormats() {
    return kFormats;
}

const OutputFormat& FormatFor(const ConvertParams& params) {
    for (const OutputFormat& format : kFormats) {
        if (Matches(format, params)) {
            return format;
        }
    }
    return kFormats.back(); // not reached: the last movie row and the two still rows cover all
}

// Decided by the writer function, so a new row with a different writer counts as working from
// preview frames until it is added here.
bool ReadsSourceItself(const OutputFormat& format) {
    return format.writer == &WriteQmbFile;
}
