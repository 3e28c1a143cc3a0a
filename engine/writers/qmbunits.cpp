/*
 * Turns a text list of unit lengths into numbers and overwrites the first four bytes of each unit
 * in a stream with random words. StartCodeWrites plans the writes from the running sum of lengths;
 * ApplyStartCodeWrites carries them out on a whole stream or on successive parts of it.
 */
#include "engine/writers/qmbunits.h"

#include "engine/base/boardrandom.h"
#include "engine/base/bytes.h"

#include <QFile>

namespace {

// The leading decimal integer of a line, as the C library reads it: blanks, a sign, digits.
std::uint32_t LeadingInteger(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps modulo 2^32, and a line without digits gives 0.
    std::uint32_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(line[i] - '0');
    }
    return negative ? 0u - value : value;
}

} // namespace

UnitLengths ParseUnitLengths(const QByteArray& text) {
    UnitLengths units;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            end = text.size();
        }
        QByteArrayView line(text.constData() + start, end - start);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        start = end + 1;
        // Blank lines add no unit, whereas a line of other text adds one of length 0.
        if (line.isEmpty()) {
            continue;
        }
        const std::uint32_t length = LeadingInteger(line);
        units.lengths.push_back(length);
        units.total += length;
        if (length >= units.maxLength) {
            units.maxLength = length;
        }
    }
    return units;
}

UnitLengths ReadUnitLengths(const QString& listPath) {
    QFile file(listPath);
    // An unreadable list gives the same result as an empty one.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return ParseUnitLengths(file.readAll());
}

std::vector<StartCodeWrite> StartCodeWrites(const std::vector<std::uint32_t>& lengths,
                                            std::uint64_t streamSize, BoardRandom& random) {
    std::vector<StartCodeWrite> writes;
    writes.reserve(lengths.size());
    std::uint64_t at = 0;
    for (std::uint32_t length : lengths) {
        // Both numbers are drawn even when the write is dropped, so the generator advances by two
        // per length whatever the stream's size.
        const std::uint32_t r1 = random.Next();
        const std::uint32_t r2 = random.Next();
        // A write must fit whole: lengths 10, 3 and 5 in a 14-byte stream give writes at 0 and 10,
        // but not at 13.
        if (at + 4 <= streamSize) {
            writes.push_back({at, (r1 << 16) | r2});
        }
        at += length;
    }
    return writes;
}

// Parts must come in ascending order with the same `next`, which only moves forward, and `writes`
// must be sorted by position.
void ApplyStartCodeWrites(char* bytes, qint64 size, std::uint64_t base,
                          const std::vector<StartCodeWrite>& writes, std::size_t& next) {
    const std::uint64_t end = base + static_cast<std::uint64_t>(size);
    // Writes wholly before this part are done.
    while (next < writes.size() && writes[next].at + 4 <= base) {
        ++next;
    }
    // `next` stays put here, so a write across a boundary is finished by the next call: with parts
    // of 10 bytes, a write at 8 sets bytes 8 and 9 now, 10 and 11 then.
    for (std::size_t i = next; i < writes.size() && writes[i].at < end; ++i) {
        std::uint8_t word[4];
        PutLe32(word, writes[i].value);
        for (std::uint64_t k = 0; k < 4; ++k) {
            const std::uint64_t position = writes[i].at + k;
            if (position >= base && position < end) {
                bytes[position - base] = static_cast<char>(word[k]);
            }
        }
    }
}

// Treats the whole stream as a single part starting at 0.
void ReplaceStartCodes(QByteArray& stream, const std::vector<std::uint32_t>& lengths,
                       BoardRandom& random) {
    const std::vector<StartCodeWrite> writes =
        StartCodeWrites(lengths, static_cast<std::uint64_t>(stream.size()), random);
    std::size_t next = 0;
    ApplyStartCodeWrites(stream.data(), stream.size(), 0, writes, next);
}
