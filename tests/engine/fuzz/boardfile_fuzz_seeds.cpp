// Writes the seed corpus of the board file fuzz targets: sound files of every format, built
// from their layouts, into FOLDER/movie, FOLDER/frames and FOLDER/still.
#include "boardfilefixtures.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

void Put(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile f(folder + u'/' + name);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: boardfile_fuzz_seeds FOLDER\n", stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString movie = root + QStringLiteral("/movie");
    Put(movie, "qmb2", BuildQmbFile(false, 16, 8, FakeAccessUnits({120, 40, 50, 30, 60, 45}, 16, 8)));
    Put(movie, "qmc1", BuildQmbFile(true, 15, 7, FakeAccessUnits({90, 35, 40}, 16, 8)));
    Put(movie, "qmb-one", BuildQmbFile(false, 128, 64, FakeAccessUnits({64})));
    // The small-scale long-unit search: wrap 16, 3 units of 10, 36 and 6 bytes (entries 10, 4,
    // 6), 2 wraps, maximum 36; the second and third units begin with a P slice.
    QByteArray placement("\x00\x02\x02\x14\x0a\x04\x06", 7);
    QByteArray units(52, '\x11');
    units[14] = 0x41;
    units[15] = static_cast<char>(0x80);
    units[50] = 0x41;
    units[51] = static_cast<char>(0x80);
    Put(movie, "placement", placement + units);
    const QString frames = root + QStringLiteral("/frames");
    QList<QByteArray> qma;
    QList<QByteArray> qmd;
    for (int i = 0; i < 3; ++i) {
        qma.append(SixBitFrame(8, 4, 3, i));
        qmd.append(i == 1 ? QByteArray() : SixBitFrame(16, 8, 4, i));
    }
    Put(frames, "qma", BuildFrameSequenceFile(false, 8, 4, qma));
    Put(frames, "qmd", BuildFrameSequenceFile(true, 15, 7, qmd));
    const QString still = root + QStringLiteral("/still");
    Put(still, "qia", BuildStillFile(false, 8, 4, SolidRgb565(8, 4, 0xf81f)));
    Put(still, "qib", BuildStillFile(true, 15, 7, SolidYuv420(15, 7, 90, 60, 200)));
    return 0;
}
