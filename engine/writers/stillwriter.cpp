/*
 * Writes a still-image container: a 64-byte header followed by the qzip-compressed pixels.
 * PlanStill turns the job into a StillRequest or a refusal, a readable picture file is found or
 * made, and EncodeStillImage produces the pixel and compressed files in a private work folder. The
 * header is built in stages, because sizes are known only after encoding and the checksum covers
 * the fields before it. Both layouts share WriteStillFile and differ only in magic, name, frame
 * size and pixel data.
 */
#include "engine/writers/stillwriter.h"

#include "engine/base/atomicfile.h"
#include "engine/base/bytes.h"
#include "engine/base/crc16.h"
#include "engine/base/filehelpers.h"
#include "engine/base/toolrunner.h"
#include "engine/base/workfolder.h"
#include "engine/board/formattable.h"
#include "engine/media/mediacommands.h"
#include "engine/media/sourceload.h"
#include "engine/picture/framesource.h"
#include "engine/writers/boardsize.h"
#include "engine/writers/qmbwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <array>
#include <limits>

namespace {

// Also stored in the header at offset 20; the payload follows directly after this many bytes.
constexpr std::uint32_t kHeaderBytes = 64;

const BoardFormatInfo& FormatOf(StillLayout layout) {
    return InfoOf(layout == StillLayout::Rgb565 ? BoardFormat::Qia : BoardFormat::Qib);
}
const char* MagicOf(StillLayout layout) {
    return FormatOf(layout).magic;
}
QLatin1String NameOf(StillLayout layout) {
    return QLatin1String(FormatOf(layout).name);
}

// Computed in 64 bits so that PlanStill can compare the true size with the 32-bit limit. A 4 x 2
// picture takes 16 bytes in RGB565 and 12 in the other layout.
std::uint64_t FrameBytesOf(StillLayout layout, std::uint64_t width, std::uint64_t height) {
    return layout == StillLayout::Rgb565 ? width * height * 2 : (width * height * 3) / 2;
}

// The work file name: the source's file name up to its last '.', in the job's own folder.
QString WorkBaseName(const QString& sourcePath) {
    // Only the last dot is cut: "photo.old.png" gives "photo.old".
    const QString name = FileNameOfPath(sourcePath);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Checks what the picture and the header cannot hold; fills the request's board and crop.
QString PlanStill(const ConvertParams& p, const MediaInfo& media, StillLayout layout,
                  StillRequest& request) {
    // An empty string means the plan is accepted. On a refusal the request may be only partly
    // filled and must not be used.
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (QString why = CheckBoardSize(p, NameOf(layout), width, height); !why.isEmpty()) {
        return why;
    }
    // The header keeps the frame size in 32 bits. In RGB565, 65535 x 32768 pixels take 4294901760
    // bytes and pass this check; one more row does not.
    if (FrameBytesOf(layout, width, height) > std::numeric_limits<std::uint32_t>::max()) {
        return QStringLiteral("a picture of %1 x %2 pixels is too large for a %3 file")
            .arg(width)
            .arg(height)
            .arg(NameOf(layout));
    }
    // The crop mapping below divides by this scale.
    if (media.previewScale < 1) {
        return QStringLiteral("the preview scale %1 is not usable").arg(media.previewScale);
    }
    // Takes the mapped crop without rounding it to even sizes, which only the movie encoder's crop
    // needs. The right and bottom edges are exclusive and added in 64 bits, so start plus size
    // cannot overflow.
    const SourceCrop crop = PreviewCropInSource(p, media.previewScale);
    request.left = crop.x;
    request.top = crop.y;
    request.right = qint64(crop.x) + crop.width;
    request.bottom = qint64(crop.y) + crop.height;
    // With non-square pixels the crop refers to the picture as shown, so the encoder is told to
    // resample to that size first. Otherwise both sizes stay 0 and the picture is used as loaded.
    if (media.anamorphic) {
        request.shownWidth = media.width;
        request.shownHeight = media.height;
    }
    request.boardWidth = static_cast<int>(width);
    request.boardHeight = static_cast<int>(height);
    request.filter = p.filter;
    request.correction = p.correction;
    return {};
}

// The picture to encode: the source itself when the picture layer reads it, else the source's
// first frame as ffmpeg shows it (WebP, TIFF, a one-frame movie), written into `folder`.
QString ReadablePicture(const QString& sourcePath, const WriterContext& context,
                        const QString& folder, QString& toolCause) {
    // The source path is also the fallback when no frame can be extracted; the encoder then fails
    // to load it and supplies the main error text.
    if (QImageReader(sourcePath).canRead()) {
        return sourcePath;
    }
    const MediaInfo& media = context.media;
    if (media.width < 1 || media.height < 1) {
        return sourcePath;
    }
    ToolLaunch extract;
    extract.stop = context.stop;
    // The frame is extracted at the probed width and height, so the crop worked out by PlanStill
    // still fits it.
    ExtractBoardFrames(extract, context.paths.ffmpegPath, sourcePath, folder, media.width,
                       media.height, {}, 0, 0, 0, 0, SourceFilters(media));
    WaitForTool(extract);
    const QString first = BoardFramePath(folder, 1);
    if (QFileInfo::exists(first)) {
        return first;
    }
    // Set only when ffmpeg left no picture; WriteStillFile appends it to the encoder's error.
    toolCause = extract.Cause();
    return sourcePath;
}

// The in-memory picture, saved into `folder` for the encoder; empty when it cannot be.
QString SavedPicture(const FrameSource& frames, const QString& folder) {
    // BMP keeps the pixels without loss. The work files for in-memory pictures share the base name
    // "picture" but end in .bin and .qzp, so they do not collide with this one.
    const QString path = folder + QStringLiteral("picture.bmp");
    return frames.Frame(0).save(path, "BMP") ? path : QString();
}

} // namespace

// Returns before the progress creep starts may leave directly; once it runs, failures go through
// the fail lambda and success stops it at the end.
Outcome WriteStillFile(const ConvertParams& p, const WriterContext& context, StillLayout layout,
                       BoardRandom& random) {
    ProgressSink& progress = context.progress;
    StillRequest request;
    request.qzipPath = context.paths.qzipPath;
    request.stop = context.stop;
    if (const QString refusal = PlanStill(p, context.media, layout, request); !refusal.isEmpty()) {
        return Outcome::Failure(refusal);
    }

    // A folder of the job's own, so nothing beside the source is made, replaced or deleted.
    const WorkFolder workFolder(context.paths.clipTempFolder, QStringLiteral("job-still"));
    if (!workFolder.IsValid()) {
        return Outcome::Failure(workFolder.ErrorString());
    }
    const QString base = workFolder.Path() +
                         (context.frames ? QStringLiteral("picture") : WorkBaseName(p.sourcePath));
    const QString pixelPath = base + QStringLiteral(".bin");
    const QString compressedPath = base + QStringLiteral(".qzp");

    progress.StartProgressCreep(2);
    progress.SetProgress(0, 800);
    progress.SetProgress(800, 850);
    progress.SetProgress(850, 900);
    auto fail = [&progress](QString detail) {
        progress.StopProgressCreep();
        return Outcome::Failure(std::move(detail));
    };

    std::array<std::uint8_t, kHeaderBytes> header{};
    // The random fill comes first because the fields are written over it. Bytes 0 to 33 are all
    // overwritten below, while those from 34 on keep what the fill gave them.
    random.FillHeader(header.data());
    // Copies exactly four characters with no terminator, so the format table's magic must have at
    // least that many.
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(MagicOf(layout)[i]);
    }
    // The fields at 4, 6, 8, 24, 28 and 32 are placeholders, set again once the encoder and qzip
    // have delivered. Those at 12, 16, 18 and 20 are already final.
    PutLe16(&header[4], 0);
    PutLe16(&header[6], 0);
    PutLe32(&header[8], 0);
    PutLe32(&header[12], 1);
    PutLe16(&header[16], 0);
    PutLe16(&header[18], 0);
    PutLe32(&header[20], kHeaderBytes);
    PutLe32(&header[24], 0);
    PutLe32(&header[28], 0);
    PutLe16(&header[32], 0);
    progress.SetProgress(900, 950);
    progress.SetStage(ProgressStage::Encoding, -1);

    // Why ffmpeg gave no picture either, for a source that Qt cannot read.
    QString ffmpegCause;
    const QString picture =
        context.frames ? SavedPicture(*context.frames, workFolder.Path())
                       : ReadablePicture(p.sourcePath, context, workFolder.Path(), ffmpegCause);
    const StillEncoding encoded =
        EncodeStillImage(picture, pixelPath, compressedPath, layout, request);
    PutLe16(&header[4], encoded.width);
    PutLe16(&header[6], encoded.height);
    // The cast loses nothing: the picture is scaled to the board, whose frame size PlanStill has
    // already held to 32 bits.
    PutLe32(&header[8],
            static_cast<std::uint32_t>(FrameBytesOf(layout, encoded.width, encoded.height)));
    PutLe32(&header[28], encoded.pixelBytes);
    progress.SetProgress(950, 999);
    // ffmpeg's cause is added only to a real failure; after a stop it would mislead.
    if (encoded.pixelBytes == 0 || context.stop.StopRequested()) {
        return fail(ffmpegCause.isEmpty() || context.stop.StopRequested()
                        ? encoded.error
                        : encoded.error + QStringLiteral(" (") + ffmpegCause + u')');
    }

    QFile compressed(compressedPath);
    // Taken before reading and compared with the bytes received, so a short read is noticed. It
    // must also fit the 32-bit field at offset 24.
    const qint64 payloadSize = QFileInfo(compressedPath).size();
    if (!compressed.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("qzip left no compressed file %1").arg(compressedPath));
    }
    const QByteArray payload = compressed.readAll();
    compressed.close();
    if (payload.isEmpty()) {
        return fail(QStringLiteral("qzip left the compressed file %1 empty").arg(compressedPath));
    }
    if (payload.size() != payloadSize || payloadSize > std::numeric_limits<std::uint32_t>::max()) {
        return fail(QStringLiteral("couldn't read %1 whole").arg(compressedPath));
    }
    PutLe32(&header[24], static_cast<std::uint32_t>(payloadSize));
    // The checksum covers bytes 0 to 31 and lies just behind them, so it must be set last.
    // Changing any of those fields afterwards would make it wrong.
    PutLe16(&header[32], Crc16Xmodem(header.data(), 32));

    // Written beside the output and renamed over it only when complete.
    AtomicFile out(p.outputPath, context.stop);
    // The chain stops at the first step that fails, so the commit is reached only after both
    // writes have succeeded.
    if (!OpenOutput(out, context) || !out.Write(reinterpret_cast<const char*>(header.data()), kHeaderBytes) ||
        !out.Write(payload) || !CommitOutput(out, context)) {
        return fail(out.ErrorString());
    }
    progress.SetProgress(999, 999);

    DeleteFileIfExists(pixelPath);
    DeleteFileIfExists(compressedPath);
    progress.SetProgress(999, 999);
    progress.SetStage(ProgressStage::Encoding, 100);
    progress.StopProgressCreep();
    return Outcome::Success();
}

// Each call makes its own generator for the header's random bytes; WriteStillFile takes it as a
// parameter so that a caller can supply another.
Outcome WriteQiaFile(const ConvertParams& params, const WriterContext& context) {
    BoardRandom random;
    return WriteStillFile(params, context, StillLayout::Rgb565, random);
}

Outcome WriteQibFile(const ConvertParams& params, const WriterContext& context) {
    BoardRandom random;
    return WriteStillFile(params, context, StillLayout::Yuv420, random);
}
