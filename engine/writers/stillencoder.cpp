/*
 * Prepares one still picture for its container: it loads, crops and scales the source, alters the
 * colours, lays the pixels out as raw bytes and hands them to qzip. EncodeStillImage wraps the
 * whole sequence and turns an out-of-memory exception into an ordinary error result. Results
 * travel two ways: sizes and error text in StillEncoding, the pixel data in the work files. A
 * pixelBytes of 0 is the mark of failure, so a caller must test it before using the compressed
 * file.
 */
#include "engine/writers/stillencoder.h"

#include "engine/base/bytes.h"
#include "engine/base/toolrunner.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace {

// Creates the file or cuts an existing one to nothing, so no older content can pass for this run's
// result. A failure to open is not reported here.
void CreateEmpty(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.close();
    }
}

// Keeps the top 5, 6 and 5 bits of red, green and blue. The colour (255, 128, 8) gives 31 << 11 |
// 32 << 5 | 1 = 0xFC01, stored as the bytes 01 FC.
QByteArray Rgb565Data(const Picture& picture) {
    const int width = picture.Width();
    const int height = picture.Height();
    QByteArray data(qsizetype(width) * height * 2, Qt::Uninitialized);
    auto* at = reinterpret_cast<std::uint8_t*>(data.data());
    for (int y = 0; y < height; ++y) {
        const QRgb* row = picture.Row(y);
        for (int x = 0; x < width; ++x, at += 2) {
            const std::uint32_t value =
                ((qRed(row[x]) >> 3) << 11) | ((qGreen(row[x]) >> 2) << 5) | (qBlue(row[x]) >> 3);
            PutLe16(at, value);
        }
    }
    return data;
}

// One quarter-size chroma plane: each value the truncated mean of a 2 x 2 block. An odd last
// column or row takes no part.
void AppendQuarterPlane(QByteArray& data, const std::vector<std::uint8_t>& plane, int width,
                        int height) {
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    for (int j = 0; j < halfHeight; ++j) {
        // Rows are stepped by the full width, not by twice the halved one, so an odd last column
        // is passed over without shifting the rows below.
        const std::uint8_t* top = plane.data() + std::size_t(2 * j) * width;
        const std::uint8_t* bottom = top + width;
        for (int k = 0; k < halfWidth; ++k) {
            // The sum is formed as int, as four bytes can reach 1020. Values 10, 11, 12 and 14 add
            // up to 47 and give 11.
            const int sum = top[2 * k] + top[2 * k + 1] + bottom[2 * k] + bottom[2 * k + 1];
            data.append(static_cast<char>(sum / 4));
        }
    }
}

// Luma keeps its full size and each chroma plane shrinks to a quarter: a 4 x 2 picture gives 8 + 2
// + 2 = 12 bytes. The planes must be appended in the order Y, U, V.
QByteArray Yuv420Data(const Picture& picture) {
    const YuvPlanes planes = SplitYuv(picture);
    const qsizetype full = qsizetype(planes.width) * planes.height;
    const qsizetype quarter = qsizetype(planes.width / 2) * (planes.height / 2);
    QByteArray data;
    data.reserve(full + 2 * quarter);
    data.append(reinterpret_cast<const char*>(planes.y.data()), full);
    AppendQuarterPlane(data, planes.u, planes.width, planes.height);
    AppendQuarterPlane(data, planes.v, planes.width, planes.height);
    return data;
}

// Every failure returns with pixelBytes still at its initial 0 and the reason in the error text.
StillEncoding Encode(const QString& sourcePath, const QString& pixelPath,
                     const QString& compressedPath, StillLayout layout,
                     const StillRequest& request) {
    CreateEmpty(compressedPath);
    CreateEmpty(pixelPath);

    StillEncoding result;
    Picture picture = Picture::Load(sourcePath);
    if (!picture.IsValid()) {
        result.error = QStringLiteral("couldn't load the picture %1").arg(sourcePath);
        return result;
    }
    // Must come before the crop, whose edges are counted in the pixels of the picture as shown.
    if (request.shownWidth > 0 && request.shownHeight > 0 &&
        (picture.Width() != request.shownWidth || picture.Height() != request.shownHeight)) {
        picture = picture.Resampled(request.shownWidth, request.shownHeight);
    }
    picture = picture.Cropped(request.left, request.top, request.right, request.bottom);
    if (!picture.IsValid()) {
        result.error = QStringLiteral("the crop %1,%2 to %3,%4 holds no pixel of the picture")
                           .arg(request.left)
                           .arg(request.top)
                           .arg(request.right)
                           .arg(request.bottom);
        return result;
    }
    picture = picture.Resampled(request.boardWidth, request.boardHeight);
    if (!picture.IsValid()) {
        result.error = QStringLiteral("couldn't scale the picture to %1 x %2 pixels")
                           .arg(request.boardWidth)
                           .arg(request.boardHeight);
        return result;
    }
    // Noted now because the picture is emptied before the result is filled in.
    const int width = picture.Width();
    const int height = picture.Height();
    // The filter runs on the scaled picture and before the correction. After it, the luma compared
    // with the level would be that of the corrected colours, and other pixels would turn black.
    if (request.filter.enabled) {
        ApplyDarkFilter(picture, request.filter.level);
    }
    if (CorrectionChangesPixels(request.correction)) {
        ApplyColourLut(picture, ColourLut(request.correction));
    }

    const QByteArray data = StillPixelData(picture, layout);
    picture = Picture();
    QFile pixelFile(pixelPath);
    // The flush is part of the test because QFile buffers writes, so a full disk may show only
    // then. The file is closed before qzip opens it.
    if (!pixelFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        pixelFile.write(data) != data.size() || !pixelFile.flush()) {
        result.error =
            QStringLiteral("couldn't write %1: %2").arg(pixelPath, pixelFile.errorString());
        return result;
    }
    pixelFile.close();

    ToolLaunch launch;
    launch.stop = request.stop;
    const bool started = StartToolOnFileName(launch, request.qzipPath, pixelPath);
    WaitForTool(launch);
    // Asked before the start result, so a stop is reported as a stop even when the tool did not
    // start.
    if (request.stop.StopRequested()) {
        result.error = QStringLiteral("stopped before the picture was compressed");
        return result;
    }
    if (!started) {
        result.error = QStringLiteral("couldn't start %1 on %2").arg(request.qzipPath, pixelPath);
        return result;
    }

    const QFileInfo after(pixelPath);
    // The size is read again after qzip has run; if the file is gone by then, the size of the data
    // written stands in.
    result.pixelBytes = static_cast<std::uint32_t>(after.exists() ? after.size() : data.size());
    result.width = static_cast<std::uint16_t>(width);
    result.height = static_cast<std::uint16_t>(height);
    if (result.pixelBytes == 0) {
        result.error = QStringLiteral("the picture gave no pixel data");
    }
    return result;
}

} // namespace

void ApplyDarkFilter(Picture& picture, int level) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const QRgb p = picture.Pixel(x, y);
            // The comparison is strict: at level 16 a luma of 15 turns black and 16 stays.
            if (LumaOf(qRed(p), qGreen(p), qBlue(p)) < level) {
                picture.SetPixel(x, y, qRgb(0, 0, 0));
            }
        }
    }
}

QByteArray StillPixelData(const Picture& picture, StillLayout layout) {
    return layout == StillLayout::Rgb565 ? Rgb565Data(picture) : Yuv420Data(picture);
}

// Large pictures can exhaust memory in the pixel buffers. The exception ends here, and the caller
// gets a failed result like any other.
StillEncoding EncodeStillImage(const QString& sourcePath, const QString& pixelPath,
                               const QString& compressedPath, StillLayout layout,
                               const StillRequest& request) {
    try {
        return Encode(sourcePath, pixelPath, compressedPath, layout, request);
    } catch (const std::bad_alloc&) {
        StillEncoding failed;
        failed.error = QStringLiteral("out of memory while encoding %1").arg(sourcePath);
        return failed;
    }
}
