#include "engine/picture/picture.h"

#include "engine/picture/plainbmp.h"
#include "engine/picture/plainpng.h"

#include <QImageReader>

#include <algorithm>

namespace {

// Transparent pixels are composited over black, as the board's dark LEDs show them.
QImage AsRgb32(const QImage& image) {
    if (image.isNull() || image.format() == QImage::Format_RGB32) {
        return image;
    }
    if (!image.hasAlphaChannel()) {
        return image.convertToFormat(QImage::Format_RGB32);
    }
    // Premultiplied colour is the colour over black; the alpha byte then only has to go.
    QImage opaque = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x) {
            row[x] |= 0xff000000u;
        }
    }
    return opaque.reinterpretAsFormat(QImage::Format_RGB32) ? opaque : QImage();
}

// Large camera pictures exceed Qt's default limit of 256 MB.
constexpr int kAllocationLimitMb = 1024;

QImage ReadImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    if (!format) {
        reader.setDecideFormatFromContent(true);
    }
    reader.setAutoTransform(true); // EXIF orientation, as ffmpeg turns JPEG pictures too
    reader.setAllocationLimit(kAllocationLimitMb);
    return reader.read();
}

// Single-precision coefficients, widened to double for the arithmetic.
constexpr double kLumaRed = 0.299f;
constexpr double kLumaGreen = 0.587f;
constexpr double kLumaBlue = 0.114f;
constexpr double kChromaU = 0.565f;
constexpr double kChromaV = 0.713f;

std::uint8_t TruncateToByte(double value) {
    // Truncation toward zero first, then the clamp.
    const long long whole = static_cast<long long>(value);
    return static_cast<std::uint8_t>(std::clamp<long long>(whole, 0, 255));
}

} // namespace

Picture::Picture(const QImage& image) : image_(AsRgb32(image)) {
}

Picture Picture::Load(const QString& path) {
    // The BMP and PNG files ffmpeg writes are read directly; any other goes to Qt's reader.
    QImage image = ReadPlainBmp(path);
    if (image.isNull()) {
        image = ReadPlainPng(path);
    }
    if (image.isNull()) {
        image = ReadImage(path, "BMP");
    }
    if (image.isNull()) {
        image = ReadImage(path, nullptr);
    }
    return Picture(image);
}

Picture Picture::Cropped(qint64 left, qint64 top, qint64 right, qint64 bottom) const {
    if (!IsValid()) {
        return {};
    }
    const qint64 l = std::clamp<qint64>(left, 0, Width());
    const qint64 t = std::clamp<qint64>(top, 0, Height());
    const qint64 r = std::clamp<qint64>(right, 0, Width());
    const qint64 b = std::clamp<qint64>(bottom, 0, Height());
    if (r <= l || b <= t) {
        return {};
    }
    if (l == 0 && t == 0 && r == Width() && b == Height()) {
        return *this;
    }
    Picture part;
    part.image_ = image_.copy(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                              static_cast<int>(b - t));
    return part;
}

Picture Picture::Resampled(int width, int height, Resample mode) const {
    if (!IsValid() || width <= 0 || height <= 0) {
        return {};
    }
    // Qt's smooth scaling interpolates bilinearly and box-filters (averages the covered source
    // pixels) in each direction that shrinks; the picture tests pin both behaviours.
    const Qt::TransformationMode qtMode =
        mode == Resample::Smooth ? Qt::SmoothTransformation : Qt::FastTransformation;
    return Picture(image_.scaled(width, height, Qt::IgnoreAspectRatio, qtMode));
}

QRgb Picture::Pixel(int x, int y) const {
    return Row(y)[x];
}

void Picture::SetPixel(int x, int y, QRgb colour) {
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = colour | 0xff000000u;
}

std::uint8_t LumaOf(int red, int green, int blue) {
    return TruncateToByte(kLumaRed * red + kLumaGreen * green + kLumaBlue * blue);
}

std::uint8_t ChromaUOf(int blue, std::uint8_t luma) {
    return TruncateToByte((blue - luma) * kChromaU + 128.0);
}

std::uint8_t ChromaVOf(int red, std::uint8_t luma) {
    return TruncateToByte((red - luma) * kChromaV + 128.0);
}

YuvPlanes SplitYuv(const Picture& picture) {
    YuvPlanes planes;
    if (!picture.IsValid()) {
        return planes;
    }
    planes.width = picture.Width();
    planes.height = picture.Height();
    const std::size_t count =
        static_cast<std::size_t>(planes.width) * static_cast<std::size_t>(planes.height);
    planes.y.resize(count);
    planes.u.resize(count);
    planes.v.resize(count);
    std::size_t at = 0;
    for (int row = 0; row < planes.height; ++row) {
        const QRgb* pixels = picture.Row(row);
        for (int column = 0; column < planes.width; ++column, ++at) {
            const int r = qRed(pixels[column]);
            const int g = qGreen(pixels[column]);
            const int b = qBlue(pixels[column]);
            const std::uint8_t y = LumaOf(r, g, b);
            planes.y[at] = y;
            planes.u[at] = ChromaUOf(b, y);
            planes.v[at] = ChromaVOf(r, y);
        }
    }
    return planes;
}
