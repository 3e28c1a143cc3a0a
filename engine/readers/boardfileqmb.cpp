/*
 * Checks a movie stream container and works out where its access units start, so that the
 * overwritten start codes can be put back. ReadQmbFile drives the work: it reads the header
 * fields, reports what breaks the layout, bounds the length table and the stream against the file,
 * then settles the unit starts. Running sums of the table entries serve as starts unless
 * maxUnitBytes shows that entries may have lost multiples of 65536; in that case PlaceLongUnits
 * searches the stream for lengths that fit. The QmbReading that results is the input of
 * RestoreQmbStream, which must be given the same bytes, because it applies the stored offsets to
 * them.
 */
#include "engine/readers/boardfileqmb.h"

#include "engine/base/crc16.h"
#include "engine/board/formattable.h"
#include "engine/board/qmblayout.h"
#include "engine/readers/boardfilefields.h"
#include "engine/readers/h264sps.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Bytes 0 to 31, that is, everything in front of headerCrc, which sits at offset 32.
constexpr std::size_t kCrcCoveredBytes = 32;
constexpr std::uint64_t kEntryWrap = 65536; // table entries hold the low 16 bits
// Placing lengths of 65536 bytes or more is a search; it gives up after this many steps.
constexpr std::uint64_t kMaxPlacementSteps = 1u << 20;
// Messages name at most this many units; ListOfUnits gives the rest as a count.
constexpr std::size_t kMaxListedUnits = 10;

// Header values as stored, before any check. Fields that take 16 bits in the file are widened to
// 32 here, while the two check words stay 16 bits wide because they are compared with 16-bit
// results.
struct QmbFields {
    bool qmc1 = false;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint32_t frameBytes = 0;
    std::uint32_t frameTotal = 0;
    std::uint32_t framePeriod = 0;
    std::uint32_t tableOffset = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t maxUnitBytes = 0;
    std::uint32_t reserved = 0;
    std::uint16_t headerCrc = 0;
    std::uint16_t headerCheck = 0;
};

// Does no bounds check of its own, so it runs after BeginBoardReport has accepted the file. The
// two layouts differ in where frameTotal and reserved sit: QMC1 has reserved at 12 and frameTotal
// at 28, QMB2 the other way round.
QmbFields ReadFields(ByteView bytes, bool qmc1) {
    QmbFields f;
    f.qmc1 = qmc1;
    f.imageWidth = Word16At(bytes, 4);
    f.imageHeight = Word16At(bytes, 6);
    f.frameBytes = Word32At(bytes, 8);
    f.frameTotal = Word32At(bytes, QmbFrameTotalAt(qmc1));
    f.reserved = Word32At(bytes, qmc1 ? 12 : 28);
    f.framePeriod = Word16At(bytes, 16);
    f.tableOffset = Word16At(bytes, 18);
    f.dataOffset = Word32At(bytes, 20);
    f.maxUnitBytes = Word32At(bytes, 24);
    f.headerCrc = Word16At(bytes, 32);
    // Read for both layouts, but it has a meaning for QMC1 alone; in QMB2 these two bytes already
    // belong to the filler, which is why ReportFields starts the filler at 34 there and at 36 for
    // QMC1.
    f.headerCheck = Word16At(bytes, 34);
    return f;
}

// Fields are listed in the order of their file offsets, so frameTotal and reserved change places
// with the layout.
void ReportFields(BoardFileReport& report, const QmbFields& f, ByteView bytes) {
    report.Field(QStringLiteral("magic"), report.format);
    report.Field(QStringLiteral("imageWidth"), f.imageWidth);
    report.Field(QStringLiteral("imageHeight"), f.imageHeight);
    report.Field(QStringLiteral("frameBytes"), f.frameBytes);
    if (f.qmc1) {
        report.Field(QStringLiteral("reserved"), f.reserved);
    } else {
        report.Field(QStringLiteral("frameTotal"), f.frameTotal);
    }
    report.Field(QStringLiteral("framePeriod"), f.framePeriod);
    report.Field(QStringLiteral("tableOffset"), f.tableOffset);
    report.Field(QStringLiteral("dataOffset"), f.dataOffset);
    report.Field(QStringLiteral("maxUnitBytes"), f.maxUnitBytes);
    if (f.qmc1) {
        report.Field(QStringLiteral("frameTotal"), f.frameTotal);
    } else {
        report.Field(QStringLiteral("reserved"), f.reserved);
    }
    report.Field(QStringLiteral("headerCrc"), Hex16(f.headerCrc));
    if (f.qmc1) {
        report.Field(QStringLiteral("headerCheck"), Hex16(f.headerCheck));
    }
    const std::size_t fillerAt = f.qmc1 ? 36 : 34;
    report.Field(QStringLiteral("filler"),
                 HexBytes(bytes.subspan(fillerAt, kBoardHeaderBytes - fillerAt)));
}

// Problems found here are reported without stopping the reading; ReadQmbFile makes its own
// decisions about what it can still use.
void CheckHeader(BoardFileReport& report, const QmbFields& f, ByteView bytes) {
    if (f.imageWidth == 0) {
        report.Problem(QStringLiteral("imageWidth is 0"));
    }
    if (f.imageHeight == 0) {
        report.Problem(QStringLiteral("imageHeight is 0"));
    }
    const std::uint64_t evenWidth = EvenUp(f.imageWidth);
    const std::uint64_t evenHeight = EvenUp(f.imageHeight);
    // Computed in 64 bits because two 16-bit sides times 3 can pass 32 bits. For a 640 x 360
    // picture the result is 640 * 360 * 3 = 691200.
    const std::uint64_t frameSize = evenWidth * evenHeight * 3;
    // A zero side has been reported above, so the size comparison is left out then rather than
    // adding a second message for the same cause.
    if (f.imageWidth > 0 && f.imageHeight > 0 && f.frameBytes != frameSize) {
        report.Problem(QStringLiteral("frameBytes is %1; pictures of %2 x %3 pixels of 3 bytes "
                                      "hold %4")
                           .arg(f.frameBytes)
                           .arg(evenWidth)
                           .arg(evenHeight)
                           .arg(frameSize));
    }
    if (f.reserved != 0) {
        report.Problem(QStringLiteral("reserved bytes %1 to %2 are not zero")
                           .arg(f.qmc1 ? 12 : 28)
                           .arg(f.qmc1 ? 15 : 31));
    }
    // A rate of 30 frames per second gives 1800 / 30 = 60.
    if (!IsWholeRateQuotient(f.framePeriod, kQmbPeriodUnitsPerSecond)) {
        report.Problem(QStringLiteral("framePeriod is %1, not 1800 divided by a whole frame rate")
                           .arg(f.framePeriod));
    }
    if (f.tableOffset != kBoardHeaderBytes) {
        report.Problem(QStringLiteral("tableOffset is %1, not 64").arg(f.tableOffset));
    }
    const std::uint16_t crc = Crc16Xmodem(bytes.data(), kCrcCoveredBytes);
    if (f.headerCrc != crc) {
        report.Problem(QStringLiteral("headerCrc is %1; bytes 0 to 31 give %2")
                           .arg(Hex16(f.headerCrc), Hex16(crc)));
    }
    // Derived from the stored headerCrc, not from the computed one, so damage in bytes 0 to 31
    // shows up as a CRC problem without also raising a check word problem.
    const auto check = static_cast<std::uint16_t>(f.headerCrc ^ kQmc1HeaderCheckMask);
    if (f.qmc1 && f.headerCheck != check) {
        report.Problem(QStringLiteral("headerCheck is %1; headerCrc %2 gives %3")
                           .arg(Hex16(f.headerCheck), Hex16(f.headerCrc), Hex16(check)));
    }
    if (f.frameTotal == 0) {
        report.Problem(QStringLiteral("frameTotal is 0: the table lists no access units"));
    }
}

// The first unit's start code was overwritten, so its NAL unit is found at offset 4; a stream
// that opens otherwise is searched for its first SPS.
void CheckStreamPictureSize(BoardFileReport& report, ByteView stream, const QmbFields& f) {
    // Type 7 in the low five bits of a NAL unit's first byte marks a sequence parameter set.
    // Testing byte 4 directly avoids depending on the four bytes before it, which no longer hold a
    // start code.
    const ByteView sps =
        stream.size() > 4 && (stream[4] & 0x1f) == 7 ? NalUnitAt(stream, 4) : FirstSpsUnit(stream);
    if (sps.empty()) {
        report.Problem(QStringLiteral("the stream holds no sequence parameter set"));
        return;
    }
    const std::optional<SpsPictureSize> size = ReadSpsPictureSize(sps);
    if (!size) {
        report.Problem(QStringLiteral("the stream's first sequence parameter set cannot be read"));
        return;
    }
    const std::uint64_t evenWidth = EvenUp(f.imageWidth);
    const std::uint64_t evenHeight = EvenUp(f.imageHeight);
    if (static_cast<std::uint64_t>(size->width) != evenWidth ||
        static_cast<std::uint64_t>(size->height) != evenHeight) {
        report.Problem(QStringLiteral("the stream's pictures are %1 x %2 (its first sequence "
                                      "parameter set); imageWidth %3 and imageHeight %4 are "
                                      "encoded at %5 x %6")
                           .arg(size->width)
                           .arg(size->height)
                           .arg(f.imageWidth)
                           .arg(f.imageHeight)
                           .arg(evenWidth)
                           .arg(evenHeight));
    }
}

// `units` holds the first few unit numbers and `total` the full count. With 10 numbers and a total
// of 13, the text ends in "and 3 more".
QString ListOfUnits(const std::vector<std::uint64_t>& units, std::uint64_t total) {
    QStringList parts;
    for (std::uint64_t u : units) {
        parts.append(QString::number(u));
    }
    QString text = parts.join(QStringLiteral(", "));
    if (total > units.size()) {
        text += QStringLiteral(" and %1 more").arg(total - units.size());
    }
    return text;
}

} // namespace

// Backtracking without recursion: `i` is the unit being placed, tried[i] the number of wraps it is
// currently given, and starts, left and reached describe the state in which it begins. Example
// with wrap 65536, entries 100 and 50, one wrap, a stream of 65686 bytes and maxUnitBytes 65636:
// if no picture begins at 100, unit 0 takes the wrap and is 65636 long, unit 1 begins there with
// 50 bytes and ends at 65686, so the starts are 0 and 65636.
LongUnitPlacement PlaceLongUnits(ByteView stream, const std::vector<std::uint32_t>& entries,
                                 std::uint64_t wraps, std::uint64_t maxUnitBytes,
                                 std::uint64_t entryWrap) {
    LongUnitPlacement placement;
    const std::size_t n = entries.size();
    // The search writes to left[0], so it needs at least one entry. With a wrap of 0 each choice
    // of m would give the same length and the search could tell nothing apart.
    if (n == 0 || entryWrap == 0) {
        return placement;
    }
    std::vector<std::uint64_t> starts(n, 0);
    std::vector<std::uint64_t> left(n, 0); // wraps not yet given out when unit i begins
    std::vector<std::uint64_t> tried(n, 0);
    std::vector<bool> reached(n, false); // a unit before i is maxUnitBytes long
    std::unordered_set<std::uint64_t> deadEnds;
    // Packs a state into one number; `rest` is at most `wraps`, so different states get different
    // keys. The start offset need not be part of it: it follows from the unit and the wraps
    // already given out, as the sum of the earlier entries plus (wraps - rest) * entryWrap.
    auto key = [wraps](std::uint64_t unit, std::uint64_t rest, bool full) {
        return (unit * (wraps + 1) + rest) * 2 + (full ? 1 : 0);
    };
    std::size_t i = 0;
    left[0] = wraps;
    std::vector<bool> fruitful(n, false); // a placement was found from unit i's state
    for (std::uint64_t step = 0; step < kMaxPlacementSteps; ++step) {
        const std::uint64_t m = tried[i];
        const std::uint64_t length = entries[i] + m * entryWrap;
        // Lengths grow with m, so once one is too long, or the wraps run out, unit i has no
        // further choices and the search steps back to the unit before.
        if (m > left[i] || length > maxUnitBytes) {
            // A state that led to a placement must not count as a dead end: reaching it again by
            // another route means a second placement, which is what makes the result ambiguous.
            if (!fruitful[i]) {
                deadEnds.insert(key(i, left[i], reached[i]));
            }
            if (i == 0) {
                break;
            }
            // Passed back before stepping down, so that the earlier units on this path are not
            // recorded as dead ends either.
            fruitful[i - 1] = fruitful[i - 1] || fruitful[i];
            --i;
            ++tried[i];
            continue;
        }
        const bool full = reached[i] || length == maxUnitBytes;
        const std::uint64_t next = starts[i] + length;
        if (i + 1 == n) {
            // The last unit has to use up the wraps that are left, end exactly at the stream's
            // end, and some unit up to and including it must be maxUnitBytes long.
            if (m == left[i] && next == stream.size() && full) {
                // The first placement stays in `starts`; a second one sets the flag and ends the
                // search, since more would not change the answer.
                if (!placement.starts.empty()) {
                    placement.ambiguous = true;
                    return placement;
                }
                placement.starts = starts;
                fruitful[i] = true;
            }
            ++tried[i];
            continue;
        }
        // Cuts a branch as soon as the next unit cannot begin here, or when the same unit,
        // remaining wraps and flag have already failed.
        if (next > stream.size() || !BeginsAccessUnit(stream, next) ||
            deadEnds.contains(key(i + 1, left[i] - m, full))) {
            ++tried[i];
            continue;
        }
        ++i;
        starts[i] = next;
        left[i] = left[i - 1] - m;
        reached[i] = full;
        tried[i] = 0;
        fruitful[i] = false;
    }
    return placement;
}

// Works on the two bytes after the start code. For example 0x65 0x88 has type 5 and the top bit
// set, so it begins a unit; 0x67 gives type 7 and does not, whatever follows.
bool BeginsAccessUnit(ByteView stream, std::uint64_t at) {
    // Bytes at + 4 and at + 5 are read below, so six bytes must be left from `at` on.
    if (at + 6 > stream.size()) {
        return false;
    }
    const int type = stream[at + 4] & 0x0f;
    const bool first = (stream[at + 5] & 0x80) != 0;
    return first && (type == 1 || type == 5 || type == 8);
}

// Each early return leaves the reading usable as far as it got. `decodable` is set before the
// lengths are checked, so a table that does not fit the stream still yields unit starts, taken
// from the running sums.
QmbReading ReadQmbFile(ByteView bytes) {
    QmbReading reading;
    BoardFileReport& report = reading.report;
    const BoardFormatInfo* format =
        BeginBoardReport(bytes, BoardFamily::MovieStream, "movie stream", report);
    if (format == nullptr) {
        return reading;
    }
    const std::uint64_t fileSize = bytes.size();
    const QmbFields f = ReadFields(bytes, format->format == BoardFormat::Qmc1);
    ReportFields(report, f, bytes);
    CheckHeader(report, f, bytes);
    reading.imageWidth = f.imageWidth;
    reading.imageHeight = f.imageHeight;

    // In 64 bits because frameTotal is a full 32-bit value. For 100 entries the table ends at 64 +
    // 200 = 264, and the stream is expected at 272.
    const std::uint64_t tableEnd = kBoardHeaderBytes + std::uint64_t{f.frameTotal} * 2;
    const std::uint64_t expectedDataOffset = RoundUp64(tableEnd, 16);
    if (f.dataOffset != expectedDataOffset) {
        report.Problem(QStringLiteral("dataOffset is %1; the length table of %2 entries ends at "
                                      "%3, rounded up to 16 that is %4")
                           .arg(f.dataOffset)
                           .arg(f.frameTotal)
                           .arg(tableEnd)
                           .arg(expectedDataOffset));
    }
    // Has to come before the table is read and before `entries` is allocated: it limits frameTotal
    // to what the file can hold.
    if (tableEnd > fileSize) {
        report.Problem(QStringLiteral("the length table of %1 entries runs past the end of the "
                                      "file: it ends at %2, the file has %3 bytes")
                           .arg(f.frameTotal)
                           .arg(tableEnd)
                           .arg(fileSize));
        return reading;
    }
    // The file may end inside the padding, so the range is cut at the file's end to keep the
    // subspan within it.
    const std::uint64_t paddingEnd = std::min(expectedDataOffset, fileSize);
    if (const auto at = FirstNonZero(bytes.subspan(tableEnd, paddingEnd - tableEnd))) {
        report.Problem(QStringLiteral("the padding after the length table is not zero (byte %1)")
                           .arg(tableEnd + *at));
    }
    if (f.dataOffset >= fileSize) {
        report.Problem(QStringLiteral("no stream: dataOffset %1 is at or past the end of the file "
                                      "(%2 bytes)")
                           .arg(f.dataOffset)
                           .arg(fileSize));
        return reading;
    }

    // Uses the stored dataOffset even when it differs from the expected one, which has been
    // reported by now. The check above guarantees at least one byte.
    const ByteView stream = bytes.subspan(f.dataOffset);
    reading.decodable = true;
    reading.streamOffset = f.dataOffset;
    reading.streamBytes = stream.size();
    if (f.imageWidth > 0 && f.imageHeight > 0) {
        CheckStreamPictureSize(report, stream, f);
    }
    std::vector<std::uint32_t> entries(f.frameTotal);
    std::uint64_t sum = 0;
    std::uint64_t largest = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = Word16At(bytes, kBoardHeaderBytes + 2 * i);
        sum += entries[i];
        largest = std::max<std::uint64_t>(largest, entries[i]);
    }
    // The board's reading: running sums of the entries.
    reading.unitStarts.resize(entries.size());
    // The sum grows by entries[i] before i moves on, so each unit begins where the one before it
    // ends: entries 100, 50 and 70 give starts 0, 100 and 150.
    for (std::size_t i = 0, at = 0; i < entries.size(); at += entries[i], ++i) {
        reading.unitStarts[i] = at;
    }
    if (entries.empty()) {
        return reading;
    }

    // When no unit is 65536 bytes long, each entry holds its full length and the running sums can
    // be checked directly, without a search.
    if (f.maxUnitBytes < kEntryWrap) {
        if (sum != stream.size()) {
            report.Problem(QStringLiteral("the table's lengths add up to %1 bytes; the stream "
                                          "after dataOffset holds %2")
                               .arg(sum)
                               .arg(stream.size()));
            return reading;
        }
        if (largest != f.maxUnitBytes) {
            report.Problem(QStringLiteral("maxUnitBytes is %1; the longest access unit is %2 bytes")
                               .arg(f.maxUnitBytes)
                               .arg(largest));
        }
        std::vector<std::uint64_t> misplaced;
        std::uint64_t misplacedCount = 0;
        // Begins at the second unit: the first starts at offset 0 by definition and may open with
        // a sequence parameter set, which BeginsAccessUnit does not accept.
        for (std::size_t i = 1; i < entries.size(); ++i) {
            // The counter sits behind the &&, so it advances for each misplaced unit, while the
            // list stops at kMaxListedUnits. Numbers are stored from 1, as the message says.
            if (!BeginsAccessUnit(stream, reading.unitStarts[i]) &&
                misplacedCount++ < kMaxListedUnits) {
                misplaced.push_back(i + 1);
            }
        }
        if (misplacedCount > 0) {
            report.Problem(
                QStringLiteral("access units (from 1) that do not begin with a picture where the "
                               "table puts them: %1")
                    .arg(ListOfUnits(misplaced, misplacedCount)));
        }
        return reading;
    }

    // Units of 65536 bytes or more: their entries lost a multiple of 65536.
    if (sum > stream.size() || (stream.size() - sum) % kEntryWrap != 0 || sum == stream.size()) {
        report.Problem(QStringLiteral("the table's lengths add up to %1 bytes; with maxUnitBytes "
                                      "%2 they must fall short of the stream's %3 bytes by a "
                                      "multiple of 65536")
                           .arg(sum)
                           .arg(f.maxUnitBytes)
                           .arg(stream.size()));
        return reading;
    }
    // The check above makes this division exact and the result at least 1. Lengths adding up to
    // 70000 in a stream of 201072 bytes fall short by 131072, which is 2 wraps.
    const std::uint64_t wraps = (stream.size() - sum) / kEntryWrap;
    const LongUnitPlacement placement =
        PlaceLongUnits(stream, entries, wraps, f.maxUnitBytes, kEntryWrap);
    // Returning here keeps the running sums in unitStarts, so the caller still gets one start per
    // table entry.
    if (placement.starts.empty()) {
        report.Problem(QStringLiteral("the table's lengths cannot be placed on the stream: no "
                                      "choice of lengths of 65536 bytes or more makes every unit "
                                      "begin with a picture and one reach maxUnitBytes"));
        return reading;
    }
    if (placement.ambiguous) {
        report.Note(QStringLiteral("the lengths of 65536 bytes or more fit the stream in more "
                                   "than one way; the shortest first units were taken"));
    }
    const std::vector<std::uint64_t>& starts = placement.starts;
    // Replaces the running sums; from here on the starts match the stream.
    reading.unitStarts = starts;
    std::vector<std::uint64_t> longUnits;
    std::uint64_t longCount = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The last unit has no following start; it ends with the stream, because a placement fills
        // the stream completely. A placement also contains a unit of maxUnitBytes, at least 65536
        // here, so the list below is not empty.
        const std::uint64_t end = i + 1 < entries.size() ? starts[i + 1] : stream.size();
        const std::uint64_t length = end - starts[i];
        if (length >= kEntryWrap && longCount++ < kMaxListedUnits) {
            longUnits.push_back(i + 1);
        }
    }
    report.Note(
        QStringLiteral("access units (from 1) of 65536 bytes or more, whose table entries hold the "
                       "low 16 bits: %1")
            .arg(ListOfUnits(longUnits, longCount)));
    return reading;
}

// Overwrites four bytes at each start and inserts none, so the result is as long as the stored
// stream and the offsets stay valid throughout.
QByteArray RestoreQmbStream(ByteView bytes, const QmbReading& reading) {
    if (!reading.decodable) {
        return {};
    }
    // This constructor copies the bytes, so the start codes are written to the copy and the
    // caller's file data stays as it is.
    QByteArray stream(reinterpret_cast<const char*>(bytes.data() + reading.streamOffset),
                      static_cast<qsizetype>(reading.streamBytes));
    static constexpr char kStartCode[4] = {0, 0, 0, 1};
    for (std::uint64_t at : reading.unitStarts) {
        // Running sums from a table that does not fit can lie at or past the end. In a stream of
        // 1000 bytes a start at 998 would need bytes up to 1001, so it is skipped.
        if (at + 4 <= reading.streamBytes) {
            std::copy(kStartCode, kStartCode + 4, stream.begin() + static_cast<qsizetype>(at));
        }
    }
    return stream;
}
