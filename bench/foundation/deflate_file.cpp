// DeflateCompressFile on a 64 MiB file against zlib's raw deflate of the same bytes in memory,
// with the same parameters; the figure is file time over memory time.
#include "engine/base/deflatefile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kSize = 64u << 20;

// Board-frame-like bytes: 6-bit values with runs and noise.
std::vector<unsigned char> MakeInput() {
    std::vector<unsigned char> bytes(kSize);
    // The fixed seed gives the same bytes in every run, which keeps figures comparable.
    std::mt19937 gen(1);
    for (std::size_t i = 0; i < kSize; ++i) {
        // The base value rises by one every 97 bytes and the noise adds 0 to 3: at i = 97 the
        // result is 1 to 4. The mask wraps the top, so 63 + 3 becomes 2.
        bytes[i] = static_cast<unsigned char>(((i / 97) % 64 + (gen() & 3)) & 63);
    }
    return bytes;
}

double DeflateInMemory(const std::vector<unsigned char>& input) {
    QElapsedTimer timer;
    timer.start();
    z_stream zs{};
    // Negative window bits select raw deflate, without zlib header or trailer, with a 32 KiB
    // window.
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // With deflateBound's size a single Z_FINISH call can take the whole input, so no output loop
    // is needed. The allocation counts in the time.
    std::vector<unsigned char> out(deflateBound(&zs, input.size()));
    zs.next_in = const_cast<unsigned char*>(input.data());
    zs.avail_in = static_cast<uInt>(input.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    deflateEnd(&zs);
    // The checksum is part of the timed work; the volatile store keeps the compiler from dropping
    // it as unused.
    volatile uLong crc = crc32(0, input.data(), static_cast<uInt>(input.size()));
    (void)crc;
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main() {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("frames.bin"));
    const QString out = dir.filePath(QStringLiteral("frames.qmz"));
    const std::vector<unsigned char> input = MakeInput();
    {
        // The inner block closes the file, so its buffered bytes are written out before it is
        // compressed by name.
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(input.data()), kSize) != qint64(kSize)) {
            std::fprintf(stderr, "cannot write the input\n");
            return 1;
        }
    }
    // The smallest of three rounds counts, as other load on the machine can only lengthen a run.
    // Both sides run in every round, so they meet similar conditions.
    double best_file = 1e9;
    double best_memory = 1e9;
    for (int round = 0; round < 3; ++round) {
        best_memory = std::min(best_memory, DeflateInMemory(input));
        QElapsedTimer timer;
        timer.start();
        if (DeflateCompressFile(in, out) != 0) {
            std::fprintf(stderr, "DeflateCompressFile failed\n");
            return 1;
        }
        best_file = std::min(best_file, timer.nsecsElapsed() / 1e9);
    }
    std::printf("deflate_file_vs_memory: %.3f (goal <= 1.3; file %.2f s, memory %.2f s)\n",
                best_file / best_memory, best_file, best_memory);
    return 0;
}
