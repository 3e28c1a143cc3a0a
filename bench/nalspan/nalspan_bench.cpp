// Times nalspan on a generated stream of about 200 MB and 20,000 access units against
//  (a) the window algorithm, which reads one 1,843,200-byte window per access unit, and
//  (b) a plain sequential read of the same file,
// all on a warm file cache, and checks that nalspan's list equals the window algorithm's.
//
// nalspan maps the stream and scans the file cache's pages where they lie, so its whole run
// (scan, console and list included) is held against the plain read's copy of the same bytes.
// nalspan runs as a program, so the plain read it is held against runs as a program too: this
// benchmark started again with --plain-read. The same comparison inside this process, without
// program starts, is printed as well. Each figure is the fastest of several runs, the one
// least disturbed by other work on the machine.

#include "accessunitscanner.h"
#include "blockfile.h" // the files and aligned blocks nalspan reads with
#include "childprocess.h"
#include "lengthlist.h"
#include "scratchfolder.h"
#include "streamgen.h"
#include "windowscan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace nalspan_test;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 9;
constexpr int kWindowRepeats = 2;
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kScanBlock = std::size_t{1} << 18; // as nalspan reads

template <class Work> double Seconds(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Work> double FastestSeconds(int repeats, Work&& work) {
    double fastest = Seconds(work);
    for (int i = 1; i < repeats; ++i) {
        fastest = std::min(fastest, Seconds(work));
    }
    return fastest;
}

// Reads the whole file in blocks; the checksum keeps the reads from being optimised away.
std::uint64_t PlainRead(const fs::path& path) {
    const Block block = NewBlock(kReadBlock);
    File file(std::fopen(path.c_str(), "rb"));
    std::uint64_t sum = 0;
    std::size_t got = 0;
    while (file && (got = std::fread(block.get(), 1, kReadBlock, file.get())) > 0) {
        sum += block[0] + block[got - 1] + got;
    }
    return sum;
}

// Reads the file as nalspan does and scans it, without nalspan's console and list output.
std::uint64_t ScanInProcess(const fs::path& path) {
    const Block block = NewBlock(kScanBlock);
    File file(std::fopen(path.c_str(), "rb"));
    std::uint64_t units = 0;
    nalspan::AccessUnitScanner scanner([&units](std::uint64_t) { ++units; });
    std::size_t got = 0;
    while (file && (got = std::fread(block.get(), 1, kScanBlock, file.get())) > 0) {
        scanner.Feed({block.get(), got});
    }
    scanner.Finish();
    return units;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--plain-read") == 0) {
        return PlainRead(argv[2]) > 0 ? 0 : 1;
    }
    const fs::path self = fs::absolute(argv[0]);
    const fs::path nalspan = fs::path(CLIPVANE_BIN_DIR) / "nalspan";
    if (!fs::is_regular_file(nalspan)) {
        std::fprintf(stderr, "nalspan_bench: %s is not built\n", nalspan.c_str());
        return 1;
    }
    ScratchFolder folder;
    const fs::path captures = folder.Path() / "captures";
    fs::create_directory(captures);

    StreamShape shape;
    shape.pictures = 20000;
    shape.idrEvery = 30;
    shape.minPayload = 8000;
    shape.maxPayload = 12000;
    const fs::path stream = folder.Path() / "bench.264";
    std::uint64_t size = 0;
    {
        const std::vector<std::uint8_t> bytes = GenerateStream(shape, 2024);
        size = bytes.size();
        if (!WriteBytes(stream, bytes)) {
            std::fprintf(stderr, "nalspan_bench: cannot write %s\n", stream.c_str());
            return 1;
        }
    }
    PlainRead(stream); // warm the file cache

    ChildRun tool;
    ChildRun reader;
    double toolSeconds = 0;
    double readerSeconds = 0;
    // Alternated, so that both meet the same disturbances.
    for (int i = 0; i < kRepeats; ++i) {
        const double t =
            Seconds([&] { tool = RunChild(nalspan, {stream.string()}, folder.Path(), captures); });
        const double r = Seconds([&] {
            reader = RunChild(self, {"--plain-read", stream.string()}, folder.Path(), captures);
        });
        toolSeconds = i == 0 ? t : std::min(toolSeconds, t);
        readerSeconds = i == 0 ? r : std::min(readerSeconds, r);
    }
    if (tool.exitCode != 0 || reader.exitCode != 0) {
        std::fprintf(stderr, "nalspan_bench: a run failed: %s%s\n", tool.err.c_str(),
                     reader.err.c_str());
        return 1;
    }
    const Lengths lengths = ParseLengthList(ReadText(folder.Path() / "bench.txt"));

    volatile std::uint64_t sink = 0;
    const double plainSeconds = FastestSeconds(kRepeats, [&] { sink = sink + PlainRead(stream); });
    const double scanSeconds =
        FastestSeconds(kRepeats, [&] { sink = sink + ScanInProcess(stream); });

    WindowScanResult window;
    const double windowSeconds = FastestSeconds(kWindowRepeats, [&] {
        File file(std::fopen(stream.c_str(), "rb"));
        window = RunWindowScanOnFile(file.get(), size);
    });
    if (window.stop != WindowStop::None || window.lengths != lengths) {
        std::fprintf(stderr, "nalspan_bench: nalspan's list differs from the window algorithm's\n");
        return 1;
    }

    std::printf("# %.1f MB, %zu access units. Programs: nalspan %.1f ms, plain read %.1f ms. "
                "In process: window algorithm %.0f ms, scan %.1f ms, plain read %.1f ms\n",
                static_cast<double>(size) / 1e6, lengths.size(), toolSeconds * 1e3,
                readerSeconds * 1e3, windowSeconds * 1e3, scanSeconds * 1e3, plainSeconds * 1e3);
    std::printf("nalspan_vs_window: %.1f (goal >= 20)\n", windowSeconds / toolSeconds);
    std::printf("nalspan_vs_plain_read: %.2f (goal <= 1.5)\n", toolSeconds / readerSeconds);
    std::printf("nalspan_scanner_vs_plain_read: %.2f (in this process; goal <= 2)\n",
                scanSeconds / plainSeconds);
    return 0;
}
