#include "engine/readers/boardfilereport.h"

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
    report.format = QString::fromLatin1(format->magic);
    if (bytes.size() < kBoardHeaderBytes) {
        report.Problem(QStringLiteral("the file is %1 bytes, shorter than its 64-byte header")
                           .arg(bytes.size()));
        return nullptr;
    }
    return format;
}
