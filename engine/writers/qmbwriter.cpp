/*
 * Turns a source into a movie container by way of work files in a private folder. WriteQmbFile
 * checks the request, obtains an H.264 stream from ffmpeg, drops a leading segment where there is
 * one, lets nalspan list the unit lengths, and then writes header, length table and stream to the
 * output. The lengths tie the later steps together: the table, the header's counts and the
 * start-code positions come from that one list, so the stream must not change after it is listed.
 * BeginQmbStream can start the encode ahead of time, and WriteQmbFile adopts that run only if its
 * own command would be the same.
 */
#include "engine/writers/qmbwriter.h"

#include "engine/base/atomicfile.h"
#include "engine/base/boardrandom.h"
#include "engine/base/bytes.h"
#include "engine/base/filehelpers.h"
#include "engine/base/toolrunner.h"
#include "engine/base/workfolder.h"
#include "engine/board/formattable.h"
#include "engine/media/correctionfilter.h"
#include "engine/media/ffmpegprogress.h"
#include "engine/media/mediacommands.h"
#include "engine/picture/framesource.h"
#include "engine/writers/boardframes.h"
#include "engine/writers/boardsize.h"
#include "engine/writers/earlyrun.h"
#include "engine/writers/qmbheader.h"
#include "engine/writers/qmbstreamcut.h"
#include "engine/writers/qmbunits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr int kCreepIntervalMs = 2;
constexpr qint64 kStreamPartBytes = 1 << 20;

// Refusals and tool errors share one message id, so only the detail text tells them apart.
Outcome Fail(const QString& detail) {
    return Outcome::Failure(detail, MessageId::ConversionFailed);
}

// A stop is reported as a failure too, with the same id as Fail, so the caller sees no success
// without a written file.
Outcome Stopped() {
    return Outcome::Failure(QStringLiteral("stopped before the file was written"),
                            MessageId::ConversionFailed);
}

// Keeps the progress creep running for the writer's whole run.
class ProgressCreep {
public:
    // The constructor starts the creep and the destructor stops it, so each early return of
    // WriteQmbFile ends it. Copying is deleted because a second owner would stop it twice.
    explicit ProgressCreep(ProgressSink& sink) : sink_(sink) {
        sink_.StartProgressCreep(kCreepIntervalMs);
    }
    ~ProgressCreep() { sink_.StopProgressCreep(); }
    ProgressCreep(const ProgressCreep&) = delete;
    ProgressCreep& operator=(const ProgressCreep&) = delete;

private:
    ProgressSink& sink_;
};

// Gives -1 for a missing path or one that is not a file, so a test for "less than 1" catches both
// the missing and the empty file.
qint64 FileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

// The source's file name up to its last dot (the whole name when it has none).
QString WorkFileBaseName(const QString& sourcePath) {
    // Only the last dot counts: "a.b.mp4" gives "a.b", and the work files become "a.b.264" and
    // "a.b.txt".
    const QString name = FileNameOfPath(sourcePath);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString WithToolMessage(QString detail, const ToolLaunch& launch) {
    return detail + QStringLiteral(" (") + launch.Cause() + u')';
}

// The first `count` in-memory frames as raw rgb24 at the even board size, one frame per piece,
// then the end.
std::function<QByteArray()> RawFrameFeed(const FrameSource& frames, int count, int width,
                                         int height) {
    // The counter is shared because a std::function may be copied; with a plain int each copy
    // would start again at frame 0. The frames are held by reference and must outlive the feed.
    auto next = std::make_shared<int>(0);
    count = std::min(count, frames.FrameCount());
    return [&frames, count, width, height, next]() -> QByteArray {
        if (*next >= count) {
            return {};
        }
        const QImage frame =
            EvenBoardFrame(frames, (*next)++, width, height).convertToFormat(QImage::Format_RGB888);
        // Rows are copied one by one because QImage pads each scan line to a multiple of 4 bytes,
        // while the raw feed must be packed. At width 6 a row holds 18 bytes but its scan line
        // takes 20.
        const qsizetype rowBytes = qsizetype(width) * 3;
        QByteArray bytes(rowBytes * height, Qt::Uninitialized);
        for (int y = 0; y < height; ++y) {
            std::memcpy(bytes.data() + y * rowBytes, frame.constScanLine(y), size_t(rowBytes));
        }
        return bytes;
    };
}

// False when the run was stopped.
bool RunLengthTool(ToolLaunch& launch, const QString& nalspanPath, const QString& streamPath) {
    // The result tells only whether a stop was requested. A tool that fails shows up later, when
    // WriteQmbFile finds no usable list file.
    StartToolOnFile(launch, nalspanPath, streamPath);
    WaitForTool(launch);
    return !launch.stop.StopRequested();
}

} // namespace

bool CropIsWhole(const ConvertParams& params, const MediaInfo& media) {
    return params.crop.x == 0 && params.crop.y == 0 &&
           params.crop.width == static_cast<std::uint32_t>(media.previewWidth) &&
           params.crop.height == static_cast<std::uint32_t>(media.previewHeight);
}

SourceCrop PreviewCropInSource(const ConvertParams& params, int previewScale) {
    // The product is formed in 64 bits so that a large preview value cannot overflow before the
    // division. With scale 300, preview 101 gives 101000 / 300 = 336.
    const auto toSource = [previewScale](std::uint32_t preview) {
        return static_cast<int>(static_cast<std::uint64_t>(preview) * 1000 /
                                static_cast<std::uint64_t>(previewScale));
    };
    return {toSource(params.crop.x), toSource(params.crop.y), toSource(params.crop.width),
            toSource(params.crop.height)};
}

SourceCrop SourceCropOf(const ConvertParams& params, int previewScale, int sourceWidth,
                        int sourceHeight) {
    // One axis: the size rounded up to even, at least 2, within `limit` where it is that large.
    const auto fit = [](int& start, int& size, int limit) {
        // Adding 1 and clearing the lowest bit rounds up to even: 5 becomes 6 and 6 stays 6. A
        // size of 0 is lifted to 2.
        size = std::max(2, (size + 1) & ~1);
        // With a limit of at least 2 the size never exceeds it, so the clamp's upper bound is not
        // negative. Start 96, size 5 and limit 101 give size 6 and start 95, which ends exactly at
        // the edge. A smaller limit leaves the start untouched, since the clamp would have crossed
        // bounds.
        if (limit >= 2) {
            size = std::min(size, limit & ~1);
            start = std::clamp(start, 0, limit - size);
        }
    };
    SourceCrop crop = PreviewCropInSource(params, previewScale);
    fit(crop.x, crop.width, sourceWidth);
    fit(crop.y, crop.height, sourceHeight);
    return crop;
}

// The encode is started with no source filters and the whole picture, since nothing has been
// probed yet. File name, size, rate and board filters must be formed just as in WriteQmbFile, or
// its command will differ and the early run is wasted.
std::unique_ptr<EarlyRun> BeginQmbStream(const ConvertParams& params, const ToolPaths& paths,
                                         const StopToken& stop) {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (params.fps < 1 ||
        !CheckBoardSize(params, QLatin1String(InfoOf(BoardFormat::Qmb2).name), width, height)
             .isEmpty()) {
        return nullptr;
    }
    const BoardGeometry board = BoardGeometryOf(params);
    const auto evenWidth = static_cast<int>(RoundUpEven(board.boardWidth));
    const auto evenHeight = static_cast<int>(RoundUpEven(board.boardHeight));
    // The lambda refers to this function's locals, so it may be called only while the EarlyRun
    // constructor runs.
    return std::make_unique<EarlyRun>(
        paths, QStringLiteral("job-qmb"), stop, true,
        [&](ToolLaunch& launch, const QString& folder) {
            return EncodeScaled(
                launch, paths.ffmpegPath, params.sourcePath,
                folder + WorkFileBaseName(params.sourcePath) + QStringLiteral(".264"), params.fps,
                evenWidth, evenHeight, {}, BoardEncodeFilters(params.correction));
        });
}

// Each call draws from a generator of its own; the overload below lets the caller supply one.
Outcome WriteQmbFile(const ConvertParams& params, const WriterContext& context) {
    BoardRandom random;
    return WriteQmbFile(params, context, random);
}

Outcome WriteQmbFile(const ConvertParams& params, const WriterContext& context,
                     BoardRandom& random) {
    const MediaInfo& media = context.media;
    const ToolPaths& paths = context.paths;
    ProgressSink& progress = context.progress;

    if (params.fps < 1) {
        return Fail(
            QStringLiteral("the frame rate %1 is below 1 frame per second").arg(params.fps));
    }
    std::uint64_t boardWidth = 0;
    std::uint64_t boardHeight = 0;
    if (const QString why = CheckBoardSize(params, QLatin1String(InfoOf(BoardFormat::Qmb2).name),
                                           boardWidth, boardHeight);
        !why.isEmpty()) {
        return Fail(why);
    }
    const bool wholeCrop = CropIsWhole(params, media);
    // The preview scale is a divisor only when a partial crop is mapped to the source, so a whole
    // crop is accepted without a usable scale.
    if (!wholeCrop && media.previewScale < 1) {
        return Fail(QStringLiteral("the preview scale %1 cannot map the crop to the source")
                        .arg(media.previewScale));
    }

    // The encoder gets the sizes rounded up to even, while the header later records the board's
    // own. A board 101 wide is encoded at 102 and recorded as 101.
    const BoardGeometry board = BoardGeometryOf(params);
    const auto evenWidth = static_cast<int>(RoundUpEven(board.boardWidth));
    const auto evenHeight = static_cast<int>(RoundUpEven(board.boardHeight));

    ProgressCreep creep(progress);

    if (paths.clipTempFolder.isEmpty()) {
        return Fail(QStringLiteral("no folder for the work files is set"));
    }
    const QString baseName =
        context.frames ? QStringLiteral("frames") : WorkFileBaseName(params.sourcePath);

    // The bar follows ffmpeg's own report over the encode's part of it (0 to 800).
    FfmpegProgress encoded(double(media.frameCount) * media.frameDurationMs, media.frameCount);
    // Captures the progress objects by reference; they are declared before the launch that calls
    // it and so outlive it. The factor 8 maps percent to the bar: 50 gives 400 and 100 gives 800.
    const auto onLine = [&](const QByteArray& line) {
        if (encoded.Feed(line)) {
            const int position = encoded.Percent() * 8;
            progress.SetStage(ProgressStage::Encoding, encoded.Percent());
            progress.SetProgress(position, position);
        }
    };
    const QString sourceFilters = SourceFilters(media);
    const QString boardFilters = BoardEncodeFilters(params.correction);
    // The encode begun early serves when it is the one this job starts.
    ToolLaunch encode;
    EarlyRun* early = context.early;
    // In-memory frames and partial crops pass an empty argument list, because the early run
    // encodes the whole source file. For other jobs the full command is built with the probed
    // source filters, so a source that needs such filters does not match either.
    const bool taken =
        early &&
        early->TakeOver(
            context.frames || !wholeCrop
                ? QStringList()
                : WithProgressOutput(EncodeScaledArguments(
                      params.sourcePath, early->Folder() + baseName + QStringLiteral(".264"),
                      params.fps, evenWidth, evenHeight, sourceFilters, boardFilters)),
            encode, onLine);
    // Declared at function level because the work files are needed until the output is committed.
    // The stream file opened further down is destroyed first, so it is closed before the folder
    // goes.
    std::optional<WorkFolder> ownFolder;
    if (!taken) {
        QDir().mkpath(paths.clipTempFolder);
        ownFolder.emplace(paths.clipTempFolder, QStringLiteral("job-qmb"));
        if (!ownFolder->IsValid()) {
            return Fail(ownFolder->ErrorString());
        }
        encode.stop = context.stop;
        encode.onOutputLine = onLine;
    }
    progress.SetStage(ProgressStage::Encoding, 0);
    progress.SetProgress(0, 0);
    const QString base = (taken ? early->Folder() : ownFolder->Path()) + baseName;
    const QString streamPath = base + QStringLiteral(".264");
    const QString listPath = base + QStringLiteral(".txt");
    if (taken) {
        // the early encode runs on
    } else if (context.frames) {
        encode.feedInput = RawFrameFeed(*context.frames, media.frameCount, evenWidth, evenHeight);
        EncodeRawFrames(encode, paths.ffmpegPath, streamPath, params.fps, evenWidth, evenHeight,
                        boardFilters);
    } else if (wholeCrop) {
        EncodeScaled(encode, paths.ffmpegPath, params.sourcePath, streamPath, params.fps, evenWidth,
                     evenHeight, sourceFilters, boardFilters);
    } else {
        const SourceCrop crop = SourceCropOf(params, media.previewScale, media.width, media.height);
        EncodeCropped(encode, paths.ffmpegPath, params.sourcePath, streamPath, params.fps,
                      evenWidth, evenHeight, crop.x, crop.y, crop.width, crop.height, sourceFilters,
                      boardFilters);
    }
    WaitForTool(encode);
    // Tested before the stream's size, so that a stopped encode is not reported as an ffmpeg
    // failure.
    if (context.stop.StopRequested()) {
        return Stopped();
    }

    progress.SetStage(ProgressStage::ListingUnits, -1);
    progress.SetProgress(800, 850);
    // The stream file itself is the test of the encode. An unreadable source is named as the cause
    // first, since it explains the failure better than ffmpeg's message.
    if (FileSize(streamPath) < 1) {
        if (!context.frames && !QFileInfo(params.sourcePath).isReadable()) {
            return Fail(QStringLiteral("cannot read the source %1")
                            .arg(QDir::toNativeSeparators(params.sourcePath)));
        }
        return Fail(WithToolMessage(QStringLiteral("ffmpeg wrote no H.264 stream"), encode));
    }

    // The list is made once, of the stream as the file holds it: the cut one when it repeats
    // its opening header.
    DropLeadingSegment(streamPath);
    progress.SetProgress(850, 900);
    ToolLaunch lister;
    lister.stop = context.stop;
    if (!RunLengthTool(lister, paths.nalspanPath, streamPath)) {
        return Stopped();
    }
    if (FileSize(listPath) < 1) {
        return Fail(WithToolMessage(QStringLiteral("nalspan listed no access units"), lister));
    }

    progress.SetProgress(900, 950);
    const UnitLengths units = ReadUnitLengths(listPath);

    // Measured after the cut, so it describes the same bytes that nalspan listed.
    const qint64 streamSize = FileSize(streamPath);
    if (streamSize < 1) {
        progress.SetProgress(1000, 950);
        return Fail(QStringLiteral("the H.264 stream is missing or empty after the cut"));
    }
    QFile stream(streamPath);
    if (!stream.open(QIODevice::ReadOnly)) {
        return Fail(QStringLiteral("cannot open the H.264 stream: ") + stream.errorString());
    }
    // The lengths must add up to the stream exactly, because unit positions follow from them.
    // Lengths 700 and 300 need a stream of 1000 bytes, with the second start code at 700; any
    // other size would put replacements inside picture data.
    if (units.lengths.empty() || units.total != static_cast<std::uint64_t>(streamSize)) {
        return Fail(WithToolMessage(
            QStringLiteral("the access-unit list (%1 units, %2 bytes) does not match the "
                           "stream (%3 bytes)")
                .arg(units.lengths.size())
                .arg(units.total)
                .arg(streamSize),
            lister));
    }

    QmbHeaderValues values;
    values.qmc1 = params.format == BoardFormat::Qmc1;
    values.imageWidth = board.boardWidth;
    values.imageHeight = board.boardHeight;
    values.fps = params.fps;
    values.unitCount = static_cast<std::uint32_t>(units.lengths.size());
    values.maxUnitBytes = units.maxLength;
    // Header and start codes draw from the same generator, header first. Swapping the two calls
    // would change the output for a given sequence of random values.
    const QmbHeader header = BuildQmbHeader(values, random);
    const QByteArray table = BuildQmbTable(units.lengths);
    const std::vector<StartCodeWrite> startCodes =
        StartCodeWrites(units.lengths, static_cast<std::uint64_t>(streamSize), random);

    progress.SetProgress(950, 999);
    if (context.stop.StopRequested()) {
        return Stopped();
    }
    AtomicFile out(params.outputPath, context.stop);
    if (!OpenOutput(out, context)) {
        progress.SetProgress(999, 999);
        return Fail(out.ErrorString());
    }
    if (!out.Write(reinterpret_cast<const char*>(header.data()), header.size()) ||
        !out.Write(table)) {
        return Fail(out.ErrorString());
    }
    // The stream goes across in parts, its start codes replaced on the way, so the writer's
    // memory does not grow with the clip.
    QByteArray part(kStreamPartBytes, Qt::Uninitialized);
    std::uint64_t copied = 0;
    // Kept across the loop so that a replacement split by a part boundary is finished in the next
    // part. One at offset 1048574 changes the last two bytes of the first full part and the first
    // two of the second.
    std::size_t nextStartCode = 0;
    while (copied < static_cast<std::uint64_t>(streamSize)) {
        const qint64 read = stream.read(part.data(), part.size());
        // A read of 0 is an error here as well: the loop runs only while bytes are still due, so
        // the file has ended too soon.
        if (read <= 0) {
            return Fail(QStringLiteral("cannot read the H.264 stream: ") + stream.errorString());
        }
        ApplyStartCodeWrites(part.data(), read, copied, startCodes, nextStartCode);
        if (!out.Write(part.constData(), read)) {
            return Fail(out.ErrorString());
        }
        copied += static_cast<std::uint64_t>(read);
    }
    // The output is put in place only here, after every byte has been written; each earlier return
    // leaves the commit undone.
    if (!CommitOutput(out, context)) {
        return Fail(out.ErrorString());
    }

    progress.SetProgress(999, 999);
    progress.SetStage(ProgressStage::ListingUnits, 100);
    return Outcome::Success();
}
