/*
 * Builds the fixed header and the length table that precede the stream data. Both take their
 * offsets from the shared layout functions, so the table offset and data offset stored in the
 * header match the table's real size.
 */
#include "engine/writers/qmbheader.h"

#include "engine/base/boardrandom.h"
#include "engine/base/bytes.h"
#include "engine/base/crc16.h"
#include "engine/board/formattable.h"

#include <cstring>

QmbHeader BuildQmbHeader(const QmbHeaderValues& values, BoardRandom& random) {
    QmbHeader h{};
    random.FillHeader(h.data());

    const std::uint32_t evenWidth = RoundUpEven(values.imageWidth);
    const std::uint32_t evenHeight = RoundUpEven(values.imageHeight);
    const std::uint32_t fieldsEnd = values.qmc1 ? 36 : 34;
    // Must follow the random fill and precede the fields: the count's slot that this layout does
    // not use (12 for QMC1, 28 for QMB2) stays zero.
    std::memset(h.data(), 0, fieldsEnd);

    std::memcpy(h.data(), InfoOf(values.qmc1 ? BoardFormat::Qmc1 : BoardFormat::Qmb2).magic, 4);
    PutLe16(h.data() + 4, values.imageWidth);
    PutLe16(h.data() + 6, values.imageHeight);
    PutLe32(h.data() + 8, evenWidth * evenHeight * 3);
    PutLe32(h.data() + (values.qmc1 ? 28 : 12), values.unitCount);
    // Integer division drops the remainder: 30 fps gives 60, 7 fps gives 257.
    PutLe16(h.data() + 16, static_cast<std::uint32_t>(1800 / values.fps));
    PutLe16(h.data() + 18, kQmbTableOffset);
    PutLe32(h.data() + 20, QmbDataOffset(values.unitCount));
    PutLe32(h.data() + 24, values.maxUnitBytes);

    // Covers bytes 0 to 31, so every field above must be written first.
    const std::uint16_t crc = Crc16Xmodem(h.data(), 32);
    PutLe16(h.data() + 32, crc);
    if (values.qmc1) {
        PutLe16(h.data() + 34, crc ^ kQmc1HeaderCheckMask);
    }
    return h;
}

QByteArray BuildQmbTable(const std::vector<std::uint32_t>& lengths) {
    const auto count = static_cast<std::uint32_t>(lengths.size());
    QByteArray table(static_cast<qsizetype>(QmbDataOffset(count) - kQmbTableOffset), '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(table.data());
    for (std::uint32_t length : lengths) {
        // A length of 70000 is stored as 4464.
        PutLe16(at, length & 0xffffu);
        at += 2;
    }
    return table;
}
