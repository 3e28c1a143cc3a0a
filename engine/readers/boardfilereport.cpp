/*
 * Holds the checks and header reads that the format readers share. BeginBoardReport comes first:
 * it matches the magic against the wanted family and makes sure 64 bytes are there.
 * ReadBoardHeaderWords relies on both, reading at fixed offsets and reporting the format name
 * already set. Problems collect in the caller's report, and a null or false result tells the
 * caller to stop.
 */
#include "engine/readers/boardfilereport.h"

#include "engine/readers/boardfilefields.h"

const BoardFormatInfo* BeginBoardReport(std::span<const std::uint8_t> bytes, BoardFamily family,
                                        const char* what, BoardFileReport& report) {
    const BoardFormatInfo* format = FindBoardFormat(bytes);
    if (format == nullptr || format->family != family) {
        QStringList magics;
        for (const BoardFormatInfo& info : BoardFormats()) {
            if (info.family == family) {
                magics.append(QLatin1String(info.magic));
            }
        }
        report.Problem(QStringLiteral("not a %1 file: it does not begin with %2")
                           .arg(QLatin1String(what), magics.join(QStringLiteral(" or "))));
        return nullptr;
    }
    // Set before the length check, so a 10-byte file with the right magic still names its format
    // although nullptr is returned.
    report.format = QString::fromLatin1(format->magic);
    if (bytes.size() < kBoardHeaderBytes) {
        report.Problem(QStringLiteral("the file is %1 bytes, shorter than its 64-byte header")
                           .arg(bytes.size()));
        return nullptr;
    }
    return format;
}

BoardHeaderWords ReadBoardHeaderWords(std::span<const std::uint8_t> bytes,
                                      BoardFileReport& report) {
    // Initialised by position, so the reads must keep the order of the struct's members. Width,
    // height, frameIntervalMs and tableOffset take two bytes each in the file, the others four,
    // which ends the block at byte 23.
    const BoardHeaderWords h{Word16At(bytes, 4),  Word16At(bytes, 6),  Word32At(bytes, 8),
                             Word32At(bytes, 12), Word16At(bytes, 16), Word16At(bytes, 18),
                             Word32At(bytes, 20)};
    report.Field(QStringLiteral("magic"), report.format);
    report.Field(QStringLiteral("imageWidth"), h.imageWidth);
    report.Field(QStringLiteral("imageHeight"), h.imageHeight);
    report.Field(QStringLiteral("frameBytes"), h.frameBytes);
    report.Field(QStringLiteral("frameTotal"), h.frameTotal);
    report.Field(QStringLiteral("frameIntervalMs"), h.frameIntervalMs);
    report.Field(QStringLiteral("tableOffset"), h.tableOffset);
    report.Field(QStringLiteral("dataOffset"), h.dataOffset);
    // A zero size is only reported; the words are returned all the same, and the caller must check
    // before using them as a size.
    if (h.imageWidth == 0) {
        report.Problem(QStringLiteral("imageWidth is 0"));
    }
    if (h.imageHeight == 0) {
        report.Problem(QStringLiteral("imageHeight is 0"));
    }
    return h;
}

bool DataOffsetInFile(std::uint32_t dataOffset, std::uint64_t fileSize, BoardFileReport& report) {
    // An offset equal to the file size passes and means no data: in a 64-byte file 64 is accepted
    // and 65 is not. After true, fileSize - dataOffset cannot wrap.
    if (dataOffset > fileSize) {
        report.Problem(QStringLiteral("dataOffset %1 lies past the end of the file (%2 bytes)")
                           .arg(dataOffset)
                           .arg(fileSize));
        return false;
    }
    return true;
}
