/*
 * Multiplies module size by module count for both sides and refuses boards the header cannot
 * describe.
 */
#include "engine/writers/boardsize.h"

QString CheckBoardSize(const ConvertParams& p, QLatin1String formatName, std::uint64_t& width,
                       std::uint64_t& height) {
    // Tested before the casts, where a negative value would become a huge side. On this return
    // `width` and `height` are left untouched.
    if (p.modulesAcross < 1 || p.modulesDown < 1 || p.moduleWidth < 1 || p.moduleHeight < 1) {
        return QStringLiteral("the board must be at least one pixel wide and high");
    }
    width = std::uint64_t(p.moduleWidth) * std::uint64_t(p.modulesAcross);
    height = std::uint64_t(p.moduleHeight) * std::uint64_t(p.modulesDown);
    if (width > kBoardSideMax || height > kBoardSideMax) {
        return QStringLiteral("the board of %1 x %2 pixels is larger than the %3 pixels a %4 file "
                              "can describe")
            .arg(width)
            .arg(height)
            .arg(kBoardSideMax)
            .arg(formatName);
    }
    return {};
}
