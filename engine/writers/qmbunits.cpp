/*
 * Turns the text list of access-unit lengths into numbers and uses those lengths to find each unit
 * inside the stream. Parsing also gathers the sum and the maximum, which the writer needs for its
 * consistency check and the header. The replacement step trusts the list to describe exactly the
 * stream it is given.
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
    // Unsigned arithmetic wraps modulo 2^32, so "-1" yields 4294967295, while "12 x" stops at the
    // blank and yields 12.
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
            // A last line without a newline still counts; start then passes the end and the loop
            // stops.
            end = text.size();
        }
        QByteArrayView line(text.constData() + start, end - start);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        start = end + 1;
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
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return ParseUnitLengths(file.readAll());
}

void ReplaceStartCodes(QByteArray& stream, const std::vector<std::uint32_t>& lengths,
                       BoardRandom& random) {
    const auto size = static_cast<std::uint64_t>(stream.size());
    auto* data = reinterpret_cast<std::uint8_t*>(stream.data());
    std::uint64_t at = 0;
    for (std::uint32_t length : lengths) {
        // Drawn before the bounds check, so the generator advances equally for skipped units.
        const std::uint32_t r1 = random.Next();
        const std::uint32_t r2 = random.Next();
        if (at + 4 <= size) {
            PutLe32(data + at, (r1 << 16) | r2);
        }
        // Lengths 10 and 20 put the writes at offsets 0 and 10.
        at += length;
    }
}
