/*
 * Turns a text into one drawing and makes the frames of the clip from it. The constructor checks
 * the values, then Lay picks the font and size, draws the message, trims a scroll's drawing to the
 * pixels that differ from the background and derives the frame counts from the distance to travel.
 * A frame depends on nothing but its index and that drawing, so frames can be asked for in any
 * order. Failures end up in the status, which has to be read before a frame is used.
 */
#include "engine/text/textclip.h"

#include "engine/text/textcheck.h"
#include "engine/text/textfont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// The offsets the outline colour is drawn at: a disc of `radius` pixels.
std::vector<QPoint> OutlineOffsets(int radius) {
    std::vector<QPoint> offsets;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // The added radius rounds the disc out: radius 1 allows sums up to 2 and takes all
            // eight neighbours, radius 2 allows up to 6 and leaves out just the corners (8),
            // giving 20 offsets. The centre is skipped because Draw puts the text itself there.
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= radius * radius + radius) {
                offsets.emplace_back(dx, dy);
            }
        }
    }
    return offsets;
}

QFont FontOf(const QString& family, int pixelSize, bool bold, bool smooth) {
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setKerning(true);
    // Without smoothing each pixel must be wholly text or background, so both kinds of
    // antialiasing are turned off.
    font.setStyleStrategy(
        smooth ? QFont::PreferAntialias
               : QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return font;
}

// The height `lines` lines of `font` take with the outline above and below.
int BlockHeight(const QFont& font, int lines, int outline) {
    // Has to use the same line step as Draw, metrics.height() and not lineSpacing(), or the block
    // would be centred wrongly.
    return QFontMetrics(font).height() * lines + 2 * outline;
}

// Whether `lines` of `font` fit `board`: their height, and for a still text (`width`) each
// line's width too.
bool Fits(const QFont& font, const QStringList& lines, int outline, QSize board, bool width) {
    if (BlockHeight(font, int(lines.size()), outline) > board.height()) {
        return false;
    }
    const QFontMetrics metrics(font);
    for (const QString& line : lines) {
        if (width && metrics.horizontalAdvance(line) + 2 * outline > board.width()) {
            return false;
        }
    }
    return true;
}

// The largest pixel size at which the lines fit the board; at least 1.
int FittingSize(const QString& family, bool bold, bool smooth, const QStringList& lines,
                int outline, QSize board, bool width) {
    // Binary search: low is the largest size known to fit, except that 1 is taken untested. The
    // middle rounds up so that the range shrinks each time: with 7 and 8 left it tries 8, where
    // rounding down would try 7 for ever. It relies on fitting sizes all lying below those that do
    // not fit.
    int low = 1;
    int high = std::max(1, board.height());
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (Fits(FontOf(family, middle, bold, smooth), lines, outline, board, width)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// The drawing of a scroll is held whole: at most 512 MB.
constexpr long long kCanvasPixelsMax = 1LL << 27;

bool CanvasFits(QSize canvas) {
    return canvas.width() > 0 && canvas.height() > 0 &&
           static_cast<long long>(canvas.width()) * canvas.height() <= kCanvasPixelsMax;
}

Outcome TooLarge(QSize canvas) {
    return Outcome::Failure(QStringLiteral("the text is too large to draw (%1 x %2 pixels)")
                                .arg(canvas.width())
                                .arg(canvas.height()));
}

// The smallest rectangle holding every pixel that is not `background`; empty for none.
QRect LitRect(const QImage& image, QRgb background) {
    int left = image.width();
    int right = -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced on both sides so that just the colour counts.
            if ((row[x] | 0xff000000u) != (background | 0xff000000u)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

TextClip::TextClip(const TextDesign& design, QSize board, int fps, bool movie)
    : board_(board), fps_(fps), motion_(design.motion), speed_(design.speed),
      background_(design.background | 0xff000000u), outline_(design.outline),
      color_(design.color | 0xff000000u), outlineColor_(design.outlineColor | 0xff000000u),
      smooth_(design.smooth) {
    status_ = Outcome::Success();
    if (board.width() < 1 || board.height() < 1) {
        status_ = Outcome::Failure(QStringLiteral("the board has no pixels"));
        return;
    }
    // Scrolls divide by the rate, and they are refused unless this is a movie, so a single picture
    // may come with a rate of 0.
    if (movie && fps < 1) {
        status_ = Outcome::Failure(QStringLiteral("the frame rate must be at least 1"));
        return;
    }
    if (Outcome checked = CheckTextDesign(design, board, movie); !checked) {
        status_ = std::move(checked);
        return;
    }
    if (!TextFontsAvailable()) {
        status_ = Outcome::Failure(QStringLiteral("drawing a text needs the font database of a "
                                                  "graphical application"));
        return;
    }
    Lay(design, movie);
}

QImage TextClip::Draw(const QStringList& lines, QSize canvas, int top, TextAlign align) const {
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(background_);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, smooth_);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth_);
    painter.setFont(font_);
    const QFontMetrics metrics(font_);
    const std::vector<QPoint> around = OutlineOffsets(outline_);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int width = metrics.horizontalAdvance(lines[i]);
        int x = outline_;
        if (align == TextAlign::Center) {
            x = (canvas.width() - width) / 2;
        } else if (align == TextAlign::Right) {
            x = canvas.width() - width - outline_;
        }
        // drawText places a baseline, not a top edge, hence the ascent.
        const QPoint baseline(x, top + outline_ + int(i) * metrics.height() + metrics.ascent());
        painter.setPen(QColor::fromRgb(outlineColor_));
        // The outline is made of copies of the line around its place, and the text colour goes on
        // top; the other order would cover the glyphs.
        for (const QPoint& offset : around) {
            painter.drawText(baseline + offset, lines[i]);
        }
        painter.setPen(QColor::fromRgb(color_));
        painter.drawText(baseline, lines[i]);
    }
    painter.end();
    return image;
}

void TextClip::Lay(const TextDesign& design, bool movie) {
    QString message = design.message;
    message.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = message.split(u'\n');
    if (motion_ == TextMotion::ScrollLeft) {
        lines = QStringList{lines.join(u' ')};
    }
    const TextFamilyChoice family = ChooseTextFamily(design.fontFamily);
    fontNote_ = family.note;
    // A still text fits all its lines on the board; a scroll one line in the board's height.
    const bool still = motion_ == TextMotion::Still;
    // For a scroll just the number of lines and their height matter, so the first line can stand
    // for all; when scrolling up, lines wider than the board are cut off.
    const int size = design.sizePx > 0 ? design.sizePx
                                       : FittingSize(family.family, design.bold, design.smooth,
                                                     still ? lines : QStringList{lines.front()},
                                                     outline_, board_, still);
    font_ = FontOf(family.family, size, design.bold, design.smooth);

    const QFontMetrics metrics(font_);
    const int blockHeight = BlockHeight(font_, int(lines.size()), outline_);
    // Room around the advance for glyphs that reach past it; the lit part is kept.
    const int margin = metrics.height() + outline_;
    long long distance = 0;
    if (motion_ == TextMotion::ScrollLeft) {
        const long long advance = metrics.horizontalAdvance(lines.front());
        // A scroll that cannot fit 10 minutes is refused before it is drawn.
        const long long shortest =
            board_.width() +
            std::max(0LL, metrics.horizontalAdvance(lines.front().trimmed()) - 2LL * margin);
        // A lower bound of the length saves drawing a huge canvas in vain; the true length is
        // checked at the end. At speed 1 and 25 fps a distance of 600 gives 14989 frames and stays
        // within the 15000 allowed, while 601 gives 15014 and fails.
        if (ScrollFramesPerPass(shortest, speed_, fps_) * design.repeat >
            static_cast<long long>(kTextClipSecondsMax) * fps_) {
            status_ = TooLong(ScrollFramesPerPass(shortest, speed_, fps_) * design.repeat);
            return;
        }
        const QSize canvas(int(advance) + 2 * (margin + outline_), board_.height());
        if (!CanvasFits(canvas)) {
            status_ = TooLarge(canvas);
            return;
        }
        const QImage drawn =
            Draw(lines, canvas, (board_.height() - blockHeight) / 2, TextAlign::Center);
        const QRect lit = LitRect(drawn, background_);
        if (lit.isEmpty()) {
            status_ = Outcome::Failure(QStringLiteral("the message draws no pixel"));
            return;
        }
        // Trimmed at the sides and not in height, so the vertical centring stays in the drawing
        // and the text starts at y 0.
        text_ = drawn.copy(lit.left(), 0, lit.width(), board_.height());
        textStart_ = QPoint(board_.width(), 0);
        // From x = board width to x = -text width: a board 64 wide and a text of 100 give 164.
        distance = board_.width() + text_.width();
    } else if (motion_ == TextMotion::ScrollUp) {
        const QSize canvas(board_.width(), blockHeight + 2 * margin);
        if (!CanvasFits(canvas)) {
            status_ = TooLarge(canvas);
            return;
        }
        const QImage drawn = Draw(lines, canvas, margin, design.align);
        const QRect lit = LitRect(drawn, background_);
        if (lit.isEmpty()) {
            status_ = Outcome::Failure(QStringLiteral("the message draws no pixel"));
            return;
        }
        // Trimmed in height and not at the sides, so the alignment that Draw gave is kept.
        text_ = drawn.copy(0, lit.top(), board_.width(), lit.height());
        textStart_ = QPoint(0, board_.height());
        distance = board_.height() + text_.height();
    } else {
        text_ = Draw(lines, board_, (board_.height() - blockHeight) / 2, design.align);
        if (LitRect(text_, background_).isEmpty()) {
            status_ = Outcome::Failure(QStringLiteral("the message draws no pixel"));
            return;
        }
        textStart_ = QPoint(0, 0);
    }

    if (!movie) {
        framesPerPass_ = frames_ = 1;
        return;
    }
    if (motion_ == TextMotion::Still) {
        // At least two frames even for a tiny duration: 0.01 s at 25 fps rounds to 0 and becomes
        // 2, while 5 s gives 125. The repeat count plays no part.
        framesPerPass_ = std::max<long long>(2, std::llround(design.durationSeconds * fps_));
        frames_ = framesPerPass_;
    } else {
        // Distance 164 at speed 40 and 25 fps gives 104 frames: frame 102 is at offset 163 and
        // frame 103 at 165, the first to reach 164.
        framesPerPass_ = ScrollFramesPerPass(distance, speed_, fps_);
        frames_ = framesPerPass_ * design.repeat;
    }
    if (frames_ > static_cast<long long>(kTextClipSecondsMax) * fps_) {
        status_ = TooLong(frames_);
    }
}

Outcome TextClip::TooLong(long long frames) const {
    return Outcome::Failure(QStringLiteral("the clip would last %1 s, longer than %2 minutes; "
                                           "raise the speed or shorten the message")
                                .arg(double(frames) / fps_, 0, 'f', 1)
                                .arg(kTextClipSecondsMax / 60));
}

QPoint TextClip::TextPosition(int index) const {
    // Each pass starts over: with 104 frames a pass, index 210 is frame 2 of the third pass.
    const long long k = framesPerPass_ > 0 ? index % framesPerPass_ : 0;
    // The lower limits of 1 keep the division valid for a still picture, whose rate may be 0.
    const int offset = static_cast<int>(ScrollOffset(k, std::max(speed_, 1), std::max(fps_, 1)));
    switch (motion_) {
    case TextMotion::ScrollLeft:
        return textStart_ - QPoint(offset, 0);
    case TextMotion::ScrollUp:
        return textStart_ - QPoint(0, offset);
    case TextMotion::Still:
        break;
    }
    return textStart_;
}

QImage TextClip::Frame(int index) const {
    if (motion_ == TextMotion::Still) {
        return text_;
    }
    QImage frame(board_, QImage::Format_RGB32);
    frame.fill(background_);
    const QPoint at = TextPosition(index);
    // The part of the drawing inside the board, copied row by row.
    const int left = std::max(0, at.x());
    const int right = std::min(board_.width(), at.x() + text_.width());
    const int top = std::max(0, at.y());
    const int bottom = std::min(board_.height(), at.y() + text_.height());
    // In the first and last frame of a pass the text is wholly outside. Returning here also keeps
    // a negative width from turning into a huge byte count.
    if (left >= right || top >= bottom) {
        return frame;
    }
    const std::size_t bytes = std::size_t(right - left) * sizeof(QRgb);
    for (int y = top; y < bottom; ++y) {
        // At x = -10 the copy starts at source column 10 and board column 0. Both images are
        // RGB32, so a row can be copied as plain QRgb values.
        const auto* from =
            reinterpret_cast<const QRgb*>(text_.constScanLine(y - at.y())) + (left - at.x());
        auto* to = reinterpret_cast<QRgb*>(frame.scanLine(y)) + left;
        std::memcpy(to, from, bytes);
    }
    return frame;
}

int TextClip::ThumbnailFrame() const {
    if (motion_ == TextMotion::Still || framesPerPass_ < 2) {
        return 0;
    }
    // The frame of the first pass where the text stands nearest the middle of the board.
    return static_cast<int>(framesPerPass_ / 2);
}
