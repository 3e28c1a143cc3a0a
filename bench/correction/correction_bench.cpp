// What the board's colour correction costs, against the same job without it, in the same run:
//  - a .qmb job on a 30 s 1080p clip for an 8 x 4 board of 16 x 16 modules (the correction is
//    lutrgb on the board-size picture after the scale);
//  - the QMA writer over 900 preview frames at 320 x 180, on one worker (the correction is one
//    table lookup per channel as the pixels are laid out).
// Each figure is the median of the per-round ratios of the time with the correction to the time
// without; a round runs on, off, off, on (or the reverse, round by round), so neither the order
// nor a machine growing busier within a round favours a side, and a busy moment weighs on one
// round only. The median of the CPU time ratios is printed beside it.
// The writer's figure holds two parts, shown apart without a goal: the lay-out of the board's
// pixels with the table against without it on the same pictures (the correction's own work), and
// deflate on the corrected frames against the uncorrected ones (a correction changes the content,
// and deflate's work with it).
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/base/deflatefile.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/sourceload.h"
#include "engine/picture/picture.h"
#include "engine/writers/boardpixels.h"
#include "engine/writers/framesequencewriter.h"
#include "engine/writers/qmbwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 9;
// Passes over the board pictures per side of a round of the parts, for a time well above the
// clock's resolution.
constexpr int kPartPasses = 20;
// An LED board's usual correction.
const ColourCorrection kCorrection{true, {2.2, 2.4, 2.6}, 80, {100, 95, 90}};

struct Run {
    double seconds = -1; // negative on failure
    double cpu = 0;      // of this process and its tools
};

// One writer run with `correction`.
Run TimeWriter(Outcome (*writer)(const ConvertParams&, const WriterContext&), ConvertParams p,
               const ColourCorrection& correction, const MediaInfo& media, const ToolPaths& paths) {
    p.correction = correction;
    NullProgress progress;
    const double cpu = CpuSeconds();
    QElapsedTimer t;
    t.start();
    const Outcome outcome = writer(p, {media, paths, progress, 1});
    const Run run{t.nsecsElapsed() / 1e9, CpuSeconds() - cpu};
    if (!outcome) {
        std::fprintf(stderr, "correction_bench: %s\n", qPrintable(outcome.detail));
        return {};
    }
    return run;
}

struct Ratios {
    double time = -1; // negative on failure
    double cpu = 0;
};

// The medians of on / off over the rounds; `side(true)` runs with the correction.
Ratios MedianRatios(const char* what, const std::function<Run(bool on)>& side) {
    std::vector<double> times, cpus;
    for (int round = 0; round <= kRounds; ++round) { // round 0 warms the caches
        const bool onFirst = round % 2 == 1;
        Run on{0, 0};
        Run off{0, 0};
        for (const bool which : {onFirst, !onFirst, !onFirst, onFirst}) {
            const Run run = side(which);
            if (run.seconds < 0) {
                return {};
            }
            Run& sum = which ? on : off;
            sum.seconds += run.seconds;
            sum.cpu += run.cpu;
        }
        if (round > 0) {
            times.push_back(on.seconds / off.seconds);
            cpus.push_back(on.cpu / off.cpu);
            std::fprintf(stderr, "  round %d %s: on %.3f s (CPU %.3f s), off %.3f s (CPU %.3f s)\n",
                         round, what, on.seconds, on.cpu, off.seconds, off.cpu);
        }
    }
    return {Median(times), Median(cpus)};
}

// `work` timed as a run.
template <typename Work> Run Timed(Work work) {
    const double cpu = CpuSeconds();
    QElapsedTimer t;
    t.start();
    work();
    return {t.nsecsElapsed() / 1e9, CpuSeconds() - cpu};
}

// The preview frames scaled to the board as the writer makes them (the crop is the whole
// picture), in memory.
std::vector<Picture> BoardPictures(const QString& folder, int count, int width, int height) {
    std::vector<Picture> pictures;
    for (int number = 1; number <= count; ++number) {
        pictures.push_back(
            Picture::Load(PreviewFramePath(folder, number)).Resampled(width, height));
    }
    return pictures;
}

// The board pixels of every picture, with the table or without.
std::vector<std::vector<std::uint8_t>> LaidOut(const std::vector<Picture>& pictures,
                                               const SixBitTable* table, int bytesPerPixel) {
    std::vector<std::vector<std::uint8_t>> frames(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (table) {
            LayOutBoardPixels(pictures[i], *table, bytesPerPixel, frames[i]);
        } else {
            LayOutBoardPixels(pictures[i], bytesPerPixel, frames[i]);
        }
    }
    return frames;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchFolder folder("correction_bench");
    if (!folder.ready) {
        return 1;
    }
    const QString& root = folder.root;
    ToolPaths paths = folder.paths;
    paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
    const QString clip = root + QStringLiteral("clip.mp4");
    std::fprintf(stderr, "correction_bench: generating a 30 s 1080p clip...\n");
    if (!RunBare(paths.ffmpegPath,
                 {"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=30",
                  "-c:v", "libx264", "-preset", "ultrafast", "-crf", "23", "-pix_fmt", "yuv420p",
                  "-y", clip},
                 root)) {
        std::fprintf(stderr, "correction_bench: ffmpeg could not make the clip\n");
        return 1;
    }
    const PreviewSize preview = PreviewSizeOf(1920, 1080);
    if (!RunBare(paths.ffmpegPath,
                 ExtractPreviewArguments(clip, paths.clipFolder, preview.width, preview.height),
                 root)) {
        std::fprintf(stderr, "correction_bench: the extraction failed\n");
        return 1;
    }
    MediaInfo media;
    media.width = 1920;
    media.height = 1080;
    media.frameCount = CountPreviewFrames(paths.clipFolder);
    media.frameDurationMs = 33;
    media.previewScale = preview.scale;
    media.previewWidth = preview.width;
    media.previewHeight = preview.height;

    ConvertParams p; // 8 x 4 modules of 16 x 16, 30 fps
    p.sourcePath = clip;
    p.outputPath = root + QStringLiteral("out.qmb");
    p.crop.width = static_cast<std::uint32_t>(preview.width);
    p.crop.height = static_cast<std::uint32_t>(preview.height);
    auto writerSide = [&](Outcome (*writer)(const ConvertParams&, const WriterContext&),
                          const ConvertParams& job) {
        return [&, writer, job](bool on) {
            return TimeWriter(writer, job, on ? kCorrection : ColourCorrection(), media, paths);
        };
    };
    const Ratios qmb = MedianRatios("qmb", writerSide(&WriteQmbFile, p));
    p.format = BoardFormat::Qma;
    p.outputPath = root + QStringLiteral("out.qma");
    const Ratios qma = MedianRatios("qma", writerSide(&WriteQmaFile, p));

    const std::vector<Picture> pictures = BoardPictures(
        paths.clipFolder, media.frameCount, static_cast<int>(p.moduleWidth) * p.modulesAcross,
        static_cast<int>(p.moduleHeight) * p.modulesDown);
    const int bytesPerPixel = 3; // QMA's
    const SixBitTable table{ColourLut(kCorrection)};
    std::vector<std::uint8_t> pixels;
    const Ratios layout = MedianRatios("qma lay-out", [&](bool on) {
        return Timed([&] {
            for (int pass = 0; pass < kPartPasses; ++pass) {
                for (const Picture& picture : pictures) {
                    if (on) {
                        LayOutBoardPixels(picture, table, bytesPerPixel, pixels);
                    } else {
                        LayOutBoardPixels(picture, bytesPerPixel, pixels);
                    }
                }
            }
        });
    });
    const auto corrected = LaidOut(pictures, &table, bytesPerPixel);
    const auto uncorrected = LaidOut(pictures, nullptr, bytesPerPixel);
    RawDeflater deflater;
    const Ratios deflate = MedianRatios("qma deflate", [&](bool on) {
        return Timed([&] {
            for (const std::vector<std::uint8_t>& frame : on ? corrected : uncorrected) {
                deflater.Compress(frame.data(), frame.size());
            }
        });
    });
    if (qmb.time < 0 || qma.time < 0) {
        return 1;
    }
    std::printf("correction_qmb_job: %.3f (goal <= 1.03; on / off over a %d-frame 1080p clip, "
                "CPU time ratio %.3f)\n",
                qmb.time, media.frameCount, qmb.cpu);
    std::printf("correction_qma_writer: %.3f (goal <= 1.05; on / off, one worker, CPU time ratio "
                "%.3f)\n",
                qma.time, qma.cpu);
    std::printf("correction_qma_layout: %.3f (no goal; the board pixels laid out with the table / "
                "without, the same %zu pictures)\n",
                layout.time, pictures.size());
    std::printf("correction_qma_deflate: %.3f (no goal; deflate on the corrected frames / on the "
                "uncorrected ones)\n",
                deflate.time);
    return 0;
}
