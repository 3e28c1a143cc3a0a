#pragma once

#include "ui/croptracker.h"

#include <QFrame>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// The preview inside the main dialog: draws the preview frames one preview pixel per screen
// pixel, centred, with the black-level filter for still pictures, and the crop tracker over
// them. Every frame drawn reports the crop rectangle with cropChanged.
//
// Coordinates called "client" are measured from the top-left corner inside the frame.
class CCropPreviewWnd final : public QFrame {
    Q_OBJECT
public:
    explicit CCropPreviewWnd(QWidget* parent = nullptr);

    // Loads the BMP at `path` and draws it at once (nothing when it is not a readable BMP).
    void ShowFrame(const QString& path);
    // Replaces the crop rectangle: limited to the placed picture, or before the first fitting
    // frame to the client area with its corner at the origin.
    void SetCrop(qint64 x, qint64 y, qint64 width, qint64 height);
    void SetBoardSize(int width, int height);
    // Drawing, resizing and moving keep the crop to the board's aspect.
    void SetKeepShape(bool keep) { keepShape_ = keep; }
    void SetFilter(int level, int enabled);
    // Forgets where the last picture was placed, so the next SetCrop is not limited by it.
    void ResetPicture();

    QSize ClientSize() const { return contentsRect().size(); }
    Edges CropRect() const { return cropRect_; }
    Edges PictureRect() const { return pictureRect_; }
    bool PicturePlaced() const { return picturePlaced_; }
    int PresetStep() const { return presetStep_; }
    // The last frame as drawn (after the filter); null before the first.
    const QImage& ShownFrame() const { return shown_; }

signals:
    // The crop rectangle in picture pixels: left, top, width and height.
    void cropChanged(const QRect& crop);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Gesture { None, Tracker, RubberBand };

    QPoint ClientPoint(const QPointF& widgetPoint) const;
    void ReportCrop();
    void ApplyClamped(Edges rect, int oldWidth, int oldHeight);
    Edges Shaped(Edges rect, Edges bounds) const;
    void StepPreset();
    void EndGesture(bool committed);

    CropTracker tracker_;
    CropTracker rubberBand_;
    Gesture gesture_ = Gesture::None;
    Edges pictureRect_;
    Edges cropRect_;
    Edges cropClientRect_;
    bool picturePlaced_ = false;
    int presetStep_ = 0;
    QSize boardSize_{0, 0};
    bool keepShape_ = false;
    QString framePath_;
    bool haveFrame_ = false;
    int filterLevel_ = 0;
    int filterEnabled_ = 0;
    QImage shown_;
    bool shownVisible_ = false;
    QPoint shownAt_;
};

// Turns black every pixel whose luma is below `level`.
void ApplyBlackLevel(QImage& image, int level);
