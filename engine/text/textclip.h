#pragma once

#include "engine/base/outcome.h"
#include "engine/picture/framesource.h"
#include "engine/text/textdesign.h"

#include <QFont>
#include <QImage>
#include <QSize>

// The position of a scroll's frame k: round(k x speed / fps) board pixels from its start, in
// whole numbers so that the step never drifts.
constexpr long long ScrollOffset(long long k, int speed, int fps) {
    return (2 * k * speed + fps) / (2LL * fps);
}

// The frames of one pass of a scroll that must travel `distance` pixels: frame 0 at the start
// and the first frame whose offset reaches `distance`, and every frame between.
constexpr long long ScrollFramesPerPass(long long distance, int speed, int fps) {
    const long long numerator = (2 * distance - 1) * fps;
    const long long denominator = 2LL * speed;
    return (numerator + denominator - 1) / denominator + 1;
}

// A text laid out and drawn once for a board of `board` pixels; its frames are copies of that
// drawing at their positions, never scaled. A scroll left draws the message as one line (its
// line breaks become spaces), vertically centred; its first frame has the text's first lit
// column just beyond the right edge and its last frame the last lit column just gone past the
// left one. A scroll up enters below the bottom edge and leaves above the top. A still text is
// aligned and vertically centred; in a movie format it holds for the design's duration.
// Needs a QGuiApplication (TextFontsAvailable); Status() says why a clip cannot be made.
class TextClip final : public FrameSource {
public:
    // `movie`: frames for a movie format at `fps`; else one picture.
    TextClip(const TextDesign& design, QSize board, int fps, bool movie);

    const Outcome& Status() const { return status_; }

    QSize Size() const override { return board_; }
    int FrameCount() const override { return static_cast<int>(frames_); }
    QImage Frame(int index) const override;
    int ThumbnailFrame() const override;

    // What the layout gave.
    QString FontFamily() const { return font_.family(); }
    QString FontNote() const { return fontNote_; } // a family that was not installed
    int FontPixelSize() const { return font_.pixelSize(); }
    QSize TextSize() const { return text_.size(); } // the lit part of the drawing
    long long FramesPerPass() const { return framesPerPass_; }
    double Seconds() const { return fps_ > 0 ? double(frames_) / fps_ : 0; }
    // The position of the text's lit part in frame `index` (for a still text, its place).
    QPoint TextPosition(int index) const;

private:
    void Lay(const TextDesign& design, bool movie);
    Outcome TooLong(long long frames) const;
    QImage Draw(const QStringList& lines, QSize canvas, int top, TextAlign align) const;

    QSize board_;
    int fps_ = 0;
    TextMotion motion_ = TextMotion::Still;
    int speed_ = 0;
    QRgb background_ = 0;
    QFont font_;
    QString fontNote_;
    int outline_ = 0;
    QRgb color_ = 0;
    QRgb outlineColor_ = 0;
    bool smooth_ = false;
    QImage text_;      // the lit part of the drawing (a still text: the whole board)
    QPoint textStart_; // its place in frame 0
    long long framesPerPass_ = 1;
    long long frames_ = 1;
    Outcome status_;
};
