#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

// The imaging operations of the converter and the USB writer: a 32-bit RGB picture
// (QImage::Format_RGB32) with load, crop, resample, pixel access and the Y/U/V split.
// A default-constructed or failed picture is invalid (IsValid() false, size 0 x 0).
// Pictures are values; separate pictures may be used on separate threads.
class Picture {
public:
    enum class Resample {
        Smooth,  // bilinear; when both sides shrink, every target pixel averages what it covers
        Nearest, // the source pixel under each target pixel's centre
    };

    Picture() = default;
    // Takes any QImage; it is converted to 32-bit RGB (alpha dropped).
    explicit Picture(const QImage& image);

    // Loads a picture file: as BMP first, and when that fails by its content (JPEG, PNG, GIF and
    // the other formats Qt's image plugins know). An animated picture gives its first frame.
    static Picture Load(const QString& path);

    bool IsValid() const { return !image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    // The part from (left, top) to (right, bottom), right and bottom exclusive, measured from the
    // top-left corner. The edges are clamped to the picture; an empty result is invalid.
    Picture Cropped(qint64 left, qint64 top, qint64 right, qint64 bottom) const;

    // The picture scaled to width x height. Invalid when the size is not positive or the
    // picture is invalid.
    Picture Resampled(int width, int height, Resample mode = Resample::Smooth) const;

    // Colour as 0xffRRGGBB. The position must lie inside the picture.
    QRgb Pixel(int x, int y) const;
    void SetPixel(int x, int y, QRgb colour);

    // Direct access to a row of Width() pixels, for bulk encoders.
    const QRgb* Row(int y) const { return reinterpret_cast<const QRgb*>(image_.constScanLine(y)); }

    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

// The colour split shared by the still formats and the preview filter. The coefficients are
// single-precision values, the products and sums double precision, each result truncated
// toward zero and clamped to 0..255.
std::uint8_t LumaOf(int red, int green, int blue);   // 0.299 R + 0.587 G + 0.114 B
std::uint8_t ChromaUOf(int blue, std::uint8_t luma); // (B - Y) x 0.565 + 128
std::uint8_t ChromaVOf(int red, std::uint8_t luma);  // (R - Y) x 0.713 + 128

// Full-size Y, U and V planes of a picture, rows top to bottom, each row left to right.
struct YuvPlanes {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> y;
    std::vector<std::uint8_t> u;
    std::vector<std::uint8_t> v;
};

YuvPlanes SplitYuv(const Picture& picture);
