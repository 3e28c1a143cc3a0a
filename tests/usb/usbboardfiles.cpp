#include "usbboardfiles.h"

#include "boardfilefixtures.h"

#include <algorithm>

namespace {

constexpr int kSide = 16;
constexpr int kMaxUnit = 60000; // below the 65536 at which table entries wrap

int SeedOf(const QByteArray& tag) {
    int seed = static_cast<int>(tag.size());
    for (char c : tag) {
        seed = seed * 31 + static_cast<unsigned char>(c);
    }
    return seed & 0xffff;
}

} // namespace

QByteArray MovieFile(const QString& name, const QByteArray& tag) {
    const QString suffix = name.right(4).toLower();
    if (suffix == QLatin1String(".qma") || suffix == QLatin1String(".qmd")) {
        const bool qmd = suffix == QLatin1String(".qmd");
        QList<QByteArray> frames;
        for (int i = 0; i <= static_cast<int>(tag.size() % 3); ++i) {
            frames.append(SixBitFrame(kSide, kSide, qmd ? 4 : 3, SeedOf(tag) + i));
        }
        return BuildFrameSequenceFile(qmd, kSide, kSide, frames);
    }
    // The tag rides in the filler of the second unit (it holds no zero byte, so no start code).
    std::vector<QByteArray> units =
        FakeAccessUnits({48, 24 + static_cast<int>(tag.size())}, kSide, kSide);
    QByteArray filler = tag;
    std::replace(filler.begin(), filler.end(), '\0', '\x01');
    units[1].replace(6, filler.size(), filler);
    return BuildQmbFile(false, kSide, kSide, units);
}

QByteArray QmbFileOfSize(qint64 size) {
    // n units behind a table of n entries, padded to 16; the stream fills the rest.
    int n = static_cast<int>(std::max<qint64>(2, (size - 64) / kMaxUnit + 1));
    const qint64 dataOffset = (64 + 2 * n + 15) / 16 * 16;
    const qint64 stream = size - dataOffset;
    std::vector<int> sizes(n, static_cast<int>(stream / n));
    sizes.back() += static_cast<int>(stream % n);
    return BuildQmbFile(false, kSide, kSide, FakeAccessUnits(sizes, kSide, kSide));
}
