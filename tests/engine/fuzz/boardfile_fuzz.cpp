// libFuzzer target over the board file readers, one build per format family
// (BOARDFILE_FUZZ_FAMILY: 0 movie stream, 1 frame sequence, 2 still). Inputs whose magic
// belongs to another family get one of this family's, so the fuzzer spends its time inside.
// Besides the sanitizers, it checks what the readers promise: pictures of the header's size,
// a restored stream of the stream's size, a report for every input.
#include "engine/board/formattable.h"
#include "engine/readers/boardfileframes.h"
#include "engine/readers/boardfileqmb.h"
#include "engine/readers/boardfilereader.h"
#include "engine/readers/boardfilestill.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr auto kFamily = static_cast<BoardFamily>(BOARDFILE_FUZZ_FAMILY);

#define Require(condition) RequireAt((condition), #condition, __LINE__)

void RequireAt(bool condition, const char* text, int line) {
    if (!condition) {
        std::fprintf(stderr, "boardfile_fuzz.cpp:%d: broken promise: %s\n", line, text);
        std::abort();
    }
}

std::uint32_t Word16(const std::vector<std::uint8_t>& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8);
}

// A sink that looks at every pixel, so a picture made of unwritten memory shows up under the
// sanitizers, and that checks the picture's size against the header.
bool TouchPicture(const std::vector<std::uint8_t>& file, const QImage& picture) {
    Require(!picture.isNull());
    Require(picture.width() == static_cast<int>(Word16(file, 4)));
    Require(picture.height() == static_cast<int>(Word16(file, 6)));
    std::uint32_t sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            sum += line[x];
        }
    }
    // Reading the sum through a volatile keeps the loop.
    return *static_cast<volatile std::uint32_t*>(&sum) == sum;
}

// The search behind tables with long units, on a small scale: entries wrap at 16 to 79 bytes
// instead of 65536. Input: wrap, unit count, wraps to give out, maximum, entries, stream.
void CheckLongUnitPlacement(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return;
    }
    const std::uint64_t wrap = 16 + data[0] % 64;
    const std::size_t n = 1 + data[1] % 16;
    const std::uint64_t wraps = data[2] % 8;
    if (size < 4 + n) {
        return;
    }
    std::vector<std::uint32_t> entries;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        entries.push_back(data[4 + i] % wrap);
        sum += entries.back();
    }
    const std::uint64_t maxUnitBytes = data[3] + wrap;
    const std::span<const std::uint8_t> stream(data + 4 + n, size - 4 - n);
    if (sum + wraps * wrap != stream.size()) {
        return;
    }
    const LongUnitPlacement placement = PlaceLongUnits(stream, entries, wraps, maxUnitBytes, wrap);
    if (placement.starts.empty()) {
        return;
    }
    Require(placement.starts.size() == n && placement.starts[0] == 0);
    bool full = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t end = i + 1 < n ? placement.starts[i + 1] : stream.size();
        Require(end >= placement.starts[i]);
        const std::uint64_t length = end - placement.starts[i];
        Require(length % wrap == entries[i] && length <= maxUnitBytes);
        full = full || length == maxUnitBytes;
        Require(i == 0 || BeginsAccessUnit(stream, placement.starts[i]));
    }
    Require(full);
}

// Decoding names every problem the inspection names (and may add its own).
bool Covers(const QStringList& decoding, const QStringList& inspection) {
    return std::all_of(inspection.begin(), inspection.end(),
                       [&](const QString& line) { return decoding.contains(line); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file(data, data + size);
    if (file.size() >= 4) {
        const BoardFormatInfo* format = FindBoardFormat(file);
        if (format == nullptr || format->family != kFamily) {
            std::vector<const BoardFormatInfo*> ours;
            for (const BoardFormatInfo& f : BoardFormats()) {
                if (f.family == kFamily) {
                    ours.push_back(&f);
                }
            }
            std::memcpy(file.data(), ours[file[0] % ours.size()]->magic, 4);
        }
    }
    const BoardFileReport report = InspectBoardFile(file);
    Require(!report.Sound() || file.size() >= kBoardHeaderBytes);
    if (file.size() < 4) {
        Require(!report.Sound());
        return 0;
    }

    const BoardPictureSink sink = [&file](int, const QImage& picture) {
        return TouchPicture(file, picture);
    };
    switch (kFamily) {
    case BoardFamily::MovieStream: {
        CheckLongUnitPlacement(data, size);
        const QmbReading reading = ReadQmbFile(file);
        const QByteArray stream = RestoreQmbStream(file, reading);
        Require(static_cast<std::uint64_t>(stream.size()) ==
                (reading.decodable ? reading.streamBytes : 0));
        Require(reading.report.problems == report.problems);
        if (reading.report.Sound()) {
            // A sound file gives its units back at picture starts inside the stream.
            for (std::size_t i = 1; i < reading.unitStarts.size(); ++i) {
                Require(reading.unitStarts[i] >= reading.unitStarts[i - 1]);
                Require(reading.unitStarts[i] + 6 <= reading.streamBytes);
            }
        }
        break;
    }
    case BoardFamily::FrameSequence:
        Require(Covers(ReadFrameSequenceFile(file, sink).problems, report.problems));
        break;
    case BoardFamily::Still:
        Require(Covers(ReadStillFile(file, sink).problems, report.problems));
        break;
    }
    return 0;
}
