#include "engine/writers/framesequencewriter.h"

#include "engine/base/atomicfile.h"
#include "engine/base/bytes.h"
#include "engine/base/orderedwork.h"
#include "engine/base/toolrunner.h"
#include "engine/base/workfolder.h"
#include "engine/board/formattable.h"
#include "engine/board/framesequencelayout.h"
#include "engine/media/mediacommands.h"
#include "engine/media/ratemapping.h"
#include "engine/media/sourceload.h"
#include "engine/picture/framesource.h"
#include "engine/writers/boardframes.h"
#include "engine/writers/boardsize.h"
#include "engine/writers/earlyrun.h"
#include "engine/writers/encodeahead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

// DataOffsetFor has the same 64 built in, so the two must change together.
constexpr std::uint32_t kHeaderBytes = 64;

// Everything a run derives from the job before it writes.
struct SequencePlan {
    std::uint32_t boardWidth = 0;
    std::uint32_t boardHeight = 0;
    std::uint32_t evenWidth = 0;
    std::uint32_t evenHeight = 0;
    std::uint32_t frameStep = 0;
    std::uint32_t frameTotal = 0;
    std::uint32_t frameIntervalMs = 0;
    std::uint32_t frameBytes = 0;
    std::uint32_t dataOffset = 0;
    bool cropNeeded = true;
    // The source frame (from 0) each file frame shows, in file order; it never goes back.
    std::vector<int> shows;
    QString select; // ffmpeg's select expression for those frames
};

// Fills the plan's file frames, `frameTotal` of them as `rate` maps them to the source's
// `sourceFrames`, or says why there can be none.
QString PlanFrames(const BoardFormatInfo& format, const RateMapping& rate, std::uint64_t frameTotal,
                   int sourceFrames, int fps, SequencePlan& plan) {
    if (frameTotal == 0) {
        return QStringLiteral("the movie's %1 frames give no frame on this board, which keeps one "
                              "frame in %2")
            .arg(sourceFrames)
            .arg(plan.frameStep);
    }
    if (frameTotal > std::numeric_limits<std::uint32_t>::max()) {
        return QStringLiteral("the movie's %1 frames at %2 fps make %3 frames, more than a %4 file "
                              "holds")
            .arg(sourceFrames)
            .arg(fps)
            .arg(frameTotal)
            .arg(QLatin1String(format.name));
    }
    plan.frameTotal = static_cast<std::uint32_t>(frameTotal);
    plan.dataOffset =
        static_cast<std::uint32_t>(DataOffsetFor(plan.frameTotal, format.tableEntryBytes));
    plan.shows.resize(plan.frameTotal);
    for (std::uint32_t k = 0; k < plan.frameTotal; ++k) {
        plan.shows[k] = static_cast<int>(rate.SourceFrameOf(k));
    }
    return {};
}

// The file frames of a board made from the source's frames, when the source's frames were not
// counted before: from the `pictures` the extraction wrote. Every source frame passes a select
// that keeps all, else each picture is one file frame (a source frame per file frame or
// fewer), the same frames a count made beforehand gives.
QString PlanExtractedFrames(const BoardFormatInfo& format, const MediaInfo& media, int fps,
                            int pictures, SequencePlan& plan) {
    if (plan.select.isEmpty()) {
        const RateMapping rate(pictures, media.frameRate, fps, plan.frameStep);
        return PlanFrames(format, rate, rate.FileFrames(), pictures, fps, plan);
    }
    const RateMapping open(std::numeric_limits<int>::max(), media.frameRate, fps, plan.frameStep);
    return PlanFrames(format, open, std::uint64_t(pictures), pictures, fps, plan);
}

// Fills `plan`, or says why the job cannot be written. The file frames wait for the source's
// frames to be counted when they were not.
QString PlanSequence(const ConvertParams& p, const MediaInfo& media, const BoardFormatInfo& format,
                     SequencePlan& plan) {
    if (p.fps < 1) {
        return QStringLiteral("the frame rate must be at least 1 (it is %1)").arg(p.fps);
    }
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (QString why = CheckBoardSize(p, QLatin1String(format.name), width, height);
        !why.isEmpty()) {
        return why;
    }
    plan.boardWidth = static_cast<std::uint32_t>(width);
    plan.boardHeight = static_cast<std::uint32_t>(height);
    plan.evenWidth = RoundUpEven(plan.boardWidth);
    plan.evenHeight = RoundUpEven(plan.boardHeight);
    const std::uint64_t pixels = std::uint64_t(plan.evenWidth) * plan.evenHeight;
    const std::uint64_t frameBytes = pixels * std::uint64_t(format.pixelBytes);
    if (frameBytes > std::numeric_limits<std::uint32_t>::max()) {
        return QStringLiteral("a frame of %1 x %2 pixels is too large for a %3 file")
            .arg(plan.evenWidth)
            .arg(plan.evenHeight)
            .arg(QLatin1String(format.name));
    }
    plan.frameBytes = static_cast<std::uint32_t>(frameBytes);
    plan.frameStep = FrameStepFor(pixels);
    // The file keeps the source's running time at its own rate.
    const RateMapping rate(media.frameCount, media.frameRate, p.fps, plan.frameStep);
    plan.select = rate.SelectExpression(); // the same for any number of source frames
    if (media.framesCounted) {
        if (QString why =
                PlanFrames(format, rate, rate.FileFrames(), media.frameCount, p.fps, plan);
            !why.isEmpty()) {
            return why;
        }
    }
    const std::uint64_t interval = std::uint64_t(plan.frameStep) * std::uint64_t(1000 / p.fps);
    if (interval > 0xffff) {
        return QStringLiteral("the frame interval of %1 ms does not fit a %2 file")
            .arg(interval)
            .arg(QLatin1String(format.name));
    }
    plan.frameIntervalMs = static_cast<std::uint32_t>(interval);

    plan.cropNeeded = !(p.crop.x == 0 && p.crop.y == 0 &&
                        p.crop.width == static_cast<std::uint32_t>(media.previewWidth) &&
                        p.crop.height == static_cast<std::uint32_t>(media.previewHeight) &&
                        p.crop.width == plan.evenWidth && p.crop.height == plan.evenHeight);
    if (plan.cropNeeded && media.previewWidth > 0 && media.previewHeight > 0) {
        const bool empty = p.crop.width == 0 || p.crop.height == 0 ||
                           p.crop.x >= static_cast<std::uint32_t>(media.previewWidth) ||
                           p.crop.y >= static_cast<std::uint32_t>(media.previewHeight);
        if (empty) {
            return QStringLiteral("the crop rectangle %1,%2 %3 x %4 holds no pixel of the "
                                  "%5 x %6 preview")
                .arg(p.crop.x)
                .arg(p.crop.y)
                .arg(p.crop.width)
                .arg(p.crop.height)
                .arg(media.previewWidth)
                .arg(media.previewHeight);
        }
    }
    return {};
}

// Called twice per file, first with a chunk size of 0 to reserve the space and at the end with the
// real one. Bytes that are not set here stay zero. ReadTiming in boardmovie.cpp reads the sides,
// frame total and interval back from offsets 4, 6, 12 and 16, so the layouts must agree.
std::array<std::uint8_t, kHeaderBytes>
BuildHeader(const BoardFormatInfo& format, const SequencePlan& plan, std::uint32_t maxChunkBytes) {
    std::array<std::uint8_t, kHeaderBytes> header{};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(format.magic[i]);
    }
    PutLe16(&header[4], plan.boardWidth);
    PutLe16(&header[6], plan.boardHeight);
    PutLe32(&header[8], plan.frameBytes);
    PutLe32(&header[12], plan.frameTotal);
    PutLe16(&header[16], plan.frameIntervalMs);
    PutLe16(&header[18], kHeaderBytes);
    PutLe32(&header[20], plan.dataOffset);
    PutLe32(&header[24], maxChunkBytes);
    return header;
}

// Where the file's frames come from: the preview frames (source frame n is img_<n + 1>), or
// the frames extracted from the source for the board (only the shown ones, in order, already
// at the even board size).
struct FrameOrigin {
    QString folder;
    bool extracted = false;
    const FrameSource* memory = nullptr; // frames made in memory, numbered as preview frames
};

// File frames in a row that show one picture: it is encoded once and stored for each.
struct PictureRun {
    int number = 0; // of the picture file, from 1
    std::size_t firstFrame = 0;
    std::size_t frames = 0;
};

std::vector<PictureRun> PictureRuns(const SequencePlan& plan, const FrameOrigin& origin) {
    std::vector<PictureRun> runs;
    for (std::size_t k = 0; k < plan.shows.size(); ++k) {
        if (k > 0 && plan.shows[k] == plan.shows[k - 1]) {
            ++runs.back().frames;
            continue;
        }
        const int extracted = static_cast<int>(runs.size()) + 1;
        runs.push_back({origin.extracted ? extracted : plan.shows[k] + 1, k, 1});
    }
    return runs;
}

// How many pictures an extraction for a source whose frames were not counted is likely to
// write, from the probe's length: for the bar only.
int ExpectedPictures(const MediaInfo& media, const ConvertParams& p, const SequencePlan& plan) {
    const double frames = media.promisedSeconds * media.frameRate;
    if (frames < 1 || frames > std::numeric_limits<int>::max()) {
        return 1;
    }
    const RateMapping rate(static_cast<int>(frames), media.frameRate, p.fps, plan.frameStep);
    return static_cast<int>(
        plan.select.isEmpty()
            ? static_cast<std::uint64_t>(frames)
            : std::min<std::uint64_t>(rate.FileFrames(), std::numeric_limits<int>::max()));
}

EncodedFrame EncodeOneFrame(FrameEncoder& encoder, const ConvertParams& p,
                            const FrameOrigin& origin, const BoardFormatInfo& format,
                            const SequencePlan& plan, int number) {
    const int width = static_cast<int>(plan.evenWidth);
    const int height = static_cast<int>(plan.evenHeight);
    if (origin.memory) {
        return encoder.EncodePicture(EvenBoardFrame(*origin.memory, number - 1, width, height),
                                     format.pixelBytes);
    }
    if (origin.extracted) {
        return encoder.Encode(BoardFramePath(origin.folder, number), 0, 0, plan.evenWidth,
                              plan.evenHeight, width, height, false, format.pixelBytes);
    }
    return encoder.Encode(PreviewFramePath(origin.folder, number), p.crop.x, p.crop.y, p.crop.width,
                          p.crop.height, width, height, plan.cropNeeded, format.pixelBytes);
}

// EncodeOneFrame with an encoder of `encoders`, on any thread, compressing at `pace`.
EncodedFrame EncodeWithEncoderOf(FrameEncoderPool& encoders, CompressPace pace,
                                 const ConvertParams& p, const FrameOrigin& origin,
                                 const BoardFormatInfo& format, const SequencePlan& plan,
                                 int number) {
    try {
        std::unique_ptr<FrameEncoder> encoder = encoders.Take();
        encoder->SetPace(pace);
        EncodedFrame frame = EncodeOneFrame(*encoder, p, origin, format, plan, number);
        encoders.GiveBack(std::move(encoder));
        return frame;
    } catch (const std::bad_alloc&) {
        return {{}, QStringLiteral("out of memory while encoding picture %1").arg(number)};
    }
}

// Encoding ahead of the writer: the workers and the chunks it may hold.
constexpr std::size_t kAheadWorkersMax = 64;
constexpr std::size_t kAheadBytes = 32 * 1024 * 1024;

bool WriteZeros(AtomicFile& out, qint64 count) {
    static const std::array<char, 4096> zeros{};
    // A count of 0 writes nothing and succeeds.
    while (count > 0) {
        const qint64 now = std::min<qint64>(count, static_cast<qint64>(zeros.size()));
        if (!out.Write(zeros.data(), now)) {
            return false;
        }
        count -= now;
    }
    return true;
}

// The chunks go to the file a batch at a time rather than with two writes per frame.
class ChunkBatch {
public:
    explicit ChunkBatch(AtomicFile& out) : out_(out) { bytes_.reserve(kBatchBytes); }

    // Appends the chunk and its zero padding to `padded` bytes; writes the batch when full.
    bool Add(const QByteArray& chunk, qsizetype padded) {
        bytes_.append(chunk);
        // `padded` must not be less than the chunk's size; ChunkBytesFor ensures that.
        bytes_.append(padded - chunk.size(), '\0');
        // The batch may pass kBatchBytes by the last chunk before it is written out. False means
        // that the write failed.
        return bytes_.size() < kBatchBytes || Flush();
    }
    bool Flush() {
        const bool ok = bytes_.isEmpty() || out_.Write(bytes_.constData(), bytes_.size());
        bytes_.resize(0); // keeps the capacity
        return ok;
    }

private:
    static constexpr qsizetype kBatchBytes = 256 * 1024;
    AtomicFile& out_;
    QByteArray bytes_;
};

// How many frames may be begun and not yet written: eight per worker while the frames held stay
// within kAheadBytes, and never fewer than one per worker.
std::size_t WindowFor(unsigned workers, std::uint32_t frameBytes) {
    constexpr std::uint64_t kAheadBytes = 16 * 1024 * 1024;
    // With 4 workers, frames of 64 KiB allow 32 in progress, frames of 1 MiB allow 16, and frames
    // of 8 MiB fall back to 4, one per worker.
    const std::uint64_t fits = kAheadBytes / std::max<std::uint64_t>(frameBytes, 1);
    return static_cast<std::size_t>(
        std::max<std::uint64_t>(workers, std::min<std::uint64_t>(8ull * workers, fits)));
}

Outcome WriteFrameSequence(const ConvertParams& p, const WriterContext& context,
                           const BoardFormatInfo& format) {
    const MediaInfo& media = context.media;
    ProgressSink& progress = context.progress;
    if (media.frameCount <= 1) {
        return Outcome::Failure(QStringLiteral("a %1 file needs a movie of more than one frame")
                                    .arg(QLatin1String(format.name)));
    }
    SequencePlan plan;
    if (const QString refusal = PlanSequence(p, media, format, plan); !refusal.isEmpty()) {
        return Outcome::Failure(refusal);
    }

    progress.StartProgressCreep(2);
    progress.SetProgress(0, 10);
    auto fail = [&progress](QString detail) {
        progress.StopProgressCreep();
        return Outcome::Failure(std::move(detail));
    };

    // A board the preview frames cannot fill reads its frames from the source; that extraction
    // takes the bar to 500, the frames the rest of the way.
    FrameOrigin origin{context.paths.clipFolder,
                       !context.frames &&
                           NeedsSourceFrames(p, media, plan.evenWidth, plan.evenHeight),
                       context.frames};
    if (!media.framesCounted && !origin.extracted) {
        return fail(QStringLiteral("the source's frames were not counted"));
    }
    if (context.early && !origin.extracted) {
        context.early->End();
    }
    std::vector<PictureRun> runs = PictureRuns(plan, origin);
    std::optional<WorkFolder> extracted;
    FrameEncoderPool encoders{ColourLut(p.correction)};
    // The board's pictures are encoded while ffmpeg still writes the later ones.
    std::optional<EncodeAhead> ahead;
    int framesFrom = 200;
    if (origin.extracted) {
        ToolLaunch extraction; // the early one when it serves
        const int width = static_cast<int>(plan.evenWidth);
        const int height = static_cast<int>(plan.evenHeight);
        if (EarlyRun* early = context.early;
            early && early->TakeOver(SourceFramesArguments(p, media, early->Folder(), width, height,
                                                           plan.select),
                                     extraction)) {
            origin.folder = early->Folder();
        } else {
            QDir().mkpath(context.paths.clipTempFolder);
            extracted.emplace(context.paths.clipTempFolder, QStringLiteral("job-frames"));
            if (!extracted->IsValid()) {
                return fail(extracted->ErrorString());
            }
            origin.folder = extracted->Path();
        }
        framesFrom = 500;
        // Each picture is encoded once: it goes as soon as it is. The workers yield to ffmpeg
        // as they compress, so that its threads do not wait for a processor they hold.
        ahead.emplace(WorkerCountFor(context.workerThreads, kAheadWorkersMax), kAheadBytes,
                      [&encoders, &p, origin, &format, sizes = plan](int number) {
                          EncodedFrame frame = EncodeWithEncoderOf(
                              encoders, CompressPace::Yielding, p, origin, format, sizes, number);
                          QFile::remove(BoardFramePath(origin.folder, number));
                          return frame;
                      });
        int pictures = 0; // written by ffmpeg, told once more when it has ended
        const Outcome got = ExtractSourceFrames(
            p, context, origin.folder, width, height, plan.select,
            media.framesCounted ? static_cast<int>(runs.size()) : ExpectedPictures(media, p, plan),
            10, framesFrom,
            [&ahead, &pictures](int complete) {
                pictures = complete;
                ahead->Offer(complete);
            },
            &extraction);
        ahead->StopBeginning();
        if (!got) {
            return fail(got.detail);
        }
        if (!media.framesCounted) {
            if (const QString why = PlanExtractedFrames(format, media, p.fps, pictures, plan);
                !why.isEmpty()) {
                return fail(why);
            }
            runs = PictureRuns(plan, origin);
        }
    }

    // Written beside the output and renamed over it only when complete.
    AtomicFile out(p.outputPath, context.stop);
    if (!OpenOutput(out, context)) {
        return fail(out.ErrorString());
    }
    auto writeFailed = [&] { return out.ErrorString(); };
    const auto blankHeader = BuildHeader(format, plan, 0);
    if (!out.Write(reinterpret_cast<const char*>(blankHeader.data()), kHeaderBytes) ||
        !WriteZeros(out, qint64(plan.dataOffset) - kHeaderBytes)) {
        return fail(writeFailed());
    }
    if (!origin.extracted) {
        progress.SetProgress(100, 200);
    }

    const std::size_t frameTotal = plan.frameTotal;
    std::vector<std::uint8_t> table(frameTotal * static_cast<std::size_t>(format.tableEntryBytes));
    std::uint64_t largestChunk = 0;
    ChunkBatch batch(out);
    QString stopReason;

    // The workers encode each picture once; its chunk is stored for every file frame of its run.
    const std::function<EncodedFrame(std::size_t)> work = [&](std::size_t r) -> EncodedFrame {
        if (ahead) {
            if (std::optional<EncodedFrame> done = ahead->Take(runs[r].number)) {
                return std::move(*done);
            }
        }
        return EncodeWithEncoderOf(encoders, CompressPace::AtOnce, p, origin, format, plan,
                                   runs[r].number);
    };
    progress.SetStage(ProgressStage::WritingFrames, 0);
    const std::function<bool(std::size_t, EncodedFrame&)> deliver = [&](std::size_t r,
                                                                        EncodedFrame& chunk) {
        const PictureRun& run = runs[r];
        const std::size_t i = run.firstFrame + run.frames - 1; // the run's last file frame
        const std::uint64_t n = frameTotal;
        const std::uint64_t span = 1000 - framesFrom;
        progress.SetProgress(static_cast<int>(framesFrom + (i * span) / n),
                             static_cast<int>(framesFrom + (i * span + span) / n));
        progress.SetStage(ProgressStage::WritingFrames, static_cast<int>((i + 1) * 100 / n));
        if (!chunk.error.isEmpty()) {
            stopReason = chunk.error;
            return false;
        }
        if (context.stop.StopRequested()) {
            stopReason = QStringLiteral("the job was stopped");
            return false;
        }
        if (chunk.compressed.isEmpty()) {
            return true; // a missing frame: a zero table entry, no chunk
        }
        const std::uint64_t length = static_cast<std::uint64_t>(chunk.compressed.size());
        const std::uint64_t padded = ChunkBytesFor(length);
        const std::uint64_t entryLimit = format.tableEntryBytes == 2 ? 0xffff : 0xffffffff;
        if (padded > entryLimit) {
            stopReason = format.tableEntryBytes == 2
                             ? QStringLiteral("frame %1 compresses to %2 bytes, more than a QMA "
                                              "frame table can hold (65535); use the QMD format "
                                              "for this board")
                                   .arg(run.firstFrame + 1)
                                   .arg(padded)
                             : QStringLiteral("frame %1 compresses to %2 bytes, too many for a "
                                              "frame table entry")
                                   .arg(run.firstFrame + 1)
                                   .arg(padded);
            return false;
        }
        largestChunk = std::max(largestChunk, padded);
        for (std::size_t k = run.firstFrame; k <= i; ++k) {
            if (!batch.Add(chunk.compressed, qsizetype(padded))) {
                stopReason = writeFailed();
                return false;
            }
            std::uint8_t* entry =
                table.data() + k * static_cast<std::size_t>(format.tableEntryBytes);
            if (format.tableEntryBytes == 2) {
                PutLe16(entry, static_cast<std::uint32_t>(padded));
            } else {
                PutLe32(entry, static_cast<std::uint32_t>(padded));
            }
        }
        return true;
    };
    const unsigned workers = WorkerCountFor(context.workerThreads, runs.size());
    if (!RunInOrder<EncodedFrame>(runs.size(), workers, WindowFor(workers, plan.frameBytes), work,
                                  deliver)) {
        return fail(stopReason);
    }
    if (!batch.Flush()) {
        return fail(writeFailed());
    }

    const auto header =
        BuildHeader(format, plan, static_cast<std::uint32_t>(MaxChunkBytesFor(largestChunk)));
    if (!out.Seek(0) || !out.Write(reinterpret_cast<const char*>(header.data()), kHeaderBytes) ||
        !out.Write(reinterpret_cast<const char*>(table.data()), qint64(table.size()))) {
        return fail(writeFailed());
    }
    if (!CommitOutput(out, context)) {
        return fail(out.ErrorString());
    }
    progress.SetProgress(999, 999);
    progress.StopProgressCreep();
    return Outcome::Success();
}

} // namespace

// The format row supplies the magic, the bytes per pixel and the width of a table entry; the steps
// are the same as for the other kind.
Outcome WriteQmaFile(const ConvertParams& params, const WriterContext& context) {
    return WriteFrameSequence(params, context, InfoOf(BoardFormat::Qma));
}

Outcome WriteQmdFile(const ConvertParams& params, const WriterContext& context) {
    return WriteFrameSequence(params, context, InfoOf(BoardFormat::Qmd));
}
