// Times nalspan on a generated stream of about 200 MB and 20,000 access units against
//  (a) the window algorithm, which reads one 1,843,200-byte window per access unit, and
//  (b) a plain sequential read of the same file,
// all on a warm file cache, and checks that nalspan's list equals the window algorithm's.

#include "accessunitscanner.h"
#include "childprocess.h"
#include "lengthlist.h"
#include "scratchfolder.h"
#include "streamgen.h"
#include "windowscan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace nalspan_test;
using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 5;
constexpr std::size_t kReadBlock = std::size_t{1} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

template <class Work> double Seconds(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Work> double MedianSeconds(Work&& work) {
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        times.push_back(Seconds(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Reads the whole file in blocks; the checksum keeps the reads from being optimised away.
std::uint64_t PlainRead(const fs::path& path) {
    // Page-aligned, as nalspan's block: the system copies into such memory fastest.
    constexpr std::align_val_t kAlignment{4096};
    auto* block = static_cast<std::uint8_t*>(::operator new[](kReadBlock, kAlignment));
    File file(std::fopen(path.c_str(), "rb"));
    std::uint64_t sum = 0;
    std::size_t got = 0;
    while (file && (got = std::fread(block, 1, kReadBlock, file.get())) > 0) {
        sum += block[0] + block[got - 1] + got;
    }
    ::operator delete[](block, kAlignment);
    return sum;
}

// Reads the file as nalspan does and scans it in this process, without the program's start
// and its console and list output.
std::uint64_t ScanInProcess(const fs::path& path) {
    constexpr std::size_t kBlock = std::size_t{1} << 18;
    constexpr std::align_val_t kAlignment{4096};
    auto* block = static_cast<std::uint8_t*>(::operator new[](kBlock, kAlignment));
    File file(std::fopen(path.c_str(), "rb"));
    std::uint64_t units = 0;
    nalspan::AccessUnitScanner scanner([&units](std::uint64_t) { ++units; });
    std::size_t got = 0;
    while (file && (got = std::fread(block, 1, kBlock, file.get())) > 0) {
        scanner.Feed({block, got});
    }
    scanner.Finish();
    ::operator delete[](block, kAlignment);
    return units;
}

} // namespace

int main() {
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

    volatile std::uint64_t sink = 0;
    const double plain = MedianSeconds([&] { sink = sink + PlainRead(stream); });

    const double scanner = MedianSeconds([&] { sink = sink + ScanInProcess(stream); });

    ChildRun run;
    const double tool =
        MedianSeconds([&] { run = RunChild(nalspan, {stream.string()}, folder.Path(), captures); });
    if (run.exitCode != 0) {
        std::fprintf(stderr, "nalspan_bench: nalspan failed: %s\n", run.err.c_str());
        return 1;
    }
    const Lengths lengths = ParseLengthList(ReadText(folder.Path() / "bench.txt"));

    WindowScanResult window;
    const double windowed = Seconds([&] {
        File file(std::fopen(stream.c_str(), "rb"));
        window = RunWindowScanOnFile(file.get(), size);
    });
    if (window.stop != WindowStop::None || window.lengths != lengths) {
        std::fprintf(stderr, "nalspan_bench: nalspan's list differs from the window algorithm's\n");
        return 1;
    }

    std::printf(
        "# %.1f MB, %zu access units; nalspan %.3f s, window algorithm %.3f s, plain read %.3f s\n",
        static_cast<double>(size) / 1e6, lengths.size(), tool, windowed, plain);
    std::printf("nalspan_vs_window: %.1f (goal >= 20)\n", windowed / tool);
    std::printf("nalspan_vs_plain_read: %.2f (goal <= 2)\n", tool / plain);
    std::printf("nalspan_scanner_vs_plain_read: %.2f (in this process, no program start)\n",
                scanner / plain);
    return 0;
}
