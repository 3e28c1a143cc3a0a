/*
 * Sends mouse and key events to the crop preview and checks the crop it ends up with, in picture
 * pixels. For every test and data row init() builds a new widget and writes the frame file again.
 * A gesture test calls Start() to place the frame and a known crop, clicks or drags in client
 * coordinates, then reads the crop from the signal that comes with the next ShowFrame(). The
 * gesture tables therefore hold client points as input and picture rectangles as result, apart by
 * the picture's origin.
 */
#include "ui/croppreviewwnd.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A preview whose client area is 200 x 150; a 100 x 80 frame lands at (50, 35).
constexpr QSize kClient{200, 150};
// Half the free space on each axis: (200 - 100) / 2 = 50 and (150 - 80) / 2 = 35. The client
// points in the tables depend on it, so a new client or frame size means working them out again.
constexpr QPoint kPictureOrigin{50, 35};

QString WriteBmp(const QTemporaryDir& folder, const QString& name, QSize size,
                 QRgb colour = qRgb(120, 140, 160)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder.filePath(name);
    image.save(path, "BMP");
    return path;
}

// Passes width and height instead of the far edges, because QRect counts its right and bottom as
// the last pixel inside: left 10 and width 30 give right() 39.
QRect AsRect(const Edges& e) {
    return {e.left, e.top, e.Width(), e.Height()};
}

} // namespace

class CropPreviewTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    std::unique_ptr<CCropPreviewWnd> preview_;
    QString frame_;

    // Widget point of a client point.
    QPoint At(int x, int y) const { return QPoint(x, y) + preview_->contentsRect().topLeft(); }
    // The crop as the preview reports it with the next frame.
    QRect ReportedWithNextFrame() {
        // The spy must exist before ShowFrame(), as it is read straight after with no event loop
        // in between. Without a signal the result is a rectangle of -1s, which no test expects, so
        // the comparison fails.
        QSignalSpy spy(preview_.get(), &CCropPreviewWnd::cropChanged);
        preview_->ShowFrame(frame_);
        return spy.isEmpty() ? QRect(-1, -1, -1, -1) : spy.last().at(0).toRect();
    }
    void Click(int x, int y) { QTest::mouseClick(preview_.get(), Qt::LeftButton, {}, At(x, y)); }
    void ClickCropCentre() {
        // CropRect() is taken as picture pixels, so the origin is added to get a client point.
        // QRect::center() rounds down: the crop (10, 10, 30, 30) has its centre at (24, 24),
        // clicked at client (74, 59).
        const QPoint centre = AsRect(preview_->CropRect()).center() + kPictureOrigin;
        Click(centre.x(), centre.y());
    }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(preview_.get(), Qt::LeftButton, {}, At(from.x(), from.y()));
        // Stops halfway so that the widget gets two moves between press and release; the result
        // must not depend on the number of steps.
        QTest::mouseMove(preview_.get(), At((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(preview_.get(), At(to.x(), to.y()));
        QTest::mouseRelease(preview_.get(), Qt::LeftButton, {}, At(to.x(), to.y()));
    }
    // Places the 100 x 80 frame with `crop` (picture pixels) and the board size.
    void Start(QRect crop, QSize board) {
        preview_->SetBoardSize(board.width(), board.height());
        // The frame comes before the crop, because without a placed picture SetCrop() drops the
        // corner and limits the size to the client instead.
        preview_->ShowFrame(frame_);
        preview_->SetCrop(crop.x(), crop.y(), crop.width(), crop.height());
        // The crop has to be accepted unchanged, so callers must pass one that lies inside the 100
        // x 80 picture.
        QCOMPARE(ReportedWithNextFrame(), crop);
    }

private slots:
    void init() {
        preview_ = std::make_unique<CCropPreviewWnd>();
        // resize() sets the outer size, so the frame is added once for each side to leave exactly
        // kClient inside. If the check below fails, Qt Test skips the test function.
        preview_->resize(kClient + QSize(2 * preview_->frameWidth(), 2 * preview_->frameWidth()));
        preview_->show();
        QCOMPARE(preview_->ClientSize(), kClient);
        frame_ = WriteBmp(folder_, "frame.bmp", {100, 80});
    }
    void cleanup() { preview_.reset(); }

    void frameIsCentredAndReportsTheCrop() {
        QSignalSpy spy(preview_.get(), &CCropPreviewWnd::cropChanged);
        preview_->ShowFrame(frame_);
        QVERIFY(preview_->PicturePlaced());
        QCOMPARE(AsRect(preview_->PictureRect()), QRect(kPictureOrigin, QSize(100, 80)));
        QCOMPARE(spy.size(), 1);
        // Before the first frame the crop kept its corner at the origin, limited to the client.
        preview_->ResetPicture();
        // With no picture the corner (30, 40) is dropped and the width 500 is cut to the client's
        // 200, while the height 60 fits and stays.
        preview_->SetCrop(30, 40, 500, 60);
        QCOMPARE(AsRect(preview_->CropRect()), QRect(0, 0, kClient.width(), 60));
    }

    void frameLargerThanTheClientIsNotShownNorReported() {
        // One pixel wider than the 200 pixel client; the height fits, so a single axis that is too
        // large is enough to refuse the frame.
        const QString big = WriteBmp(folder_, "big.bmp", {201, 80});
        QSignalSpy spy(preview_.get(), &CCropPreviewWnd::cropChanged);
        preview_->ShowFrame(big);
        preview_->ShowFrame(folder_.filePath("missing.bmp"));
        QCOMPARE(spy.size(), 0);
        QVERIFY(!preview_->PicturePlaced());
    }

    void setCropLimitsToThePicture_data() {
        QTest::addColumn<QRect>("asked");
        QTest::addColumn<QRect>("result");
        QTest::newRow("inside") << QRect(10, 20, 30, 40) << QRect(10, 20, 30, 40);
        // Columns run from 0 to 99, so x = 100 is the first one outside. Such a corner goes back
        // to 0, not to the nearest edge, and the other axis keeps its value.
        QTest::newRow("x at the picture width") << QRect(100, 5, 30, 20) << QRect(0, 5, 30, 20);
        QTest::newRow("y past the picture") << QRect(5, 90, 30, 20) << QRect(5, 0, 30, 20);
        // The corner is valid, so only the size gives way: 100 - 60 = 40 and 80 - 50 = 30.
        QTest::newRow("size cut at the edges") << QRect(60, 50, 90, 90) << QRect(60, 50, 40, 30);
    }
    void setCropLimitsToThePicture() {
        QFETCH(QRect, asked);
        QFETCH(QRect, result);
        preview_->ShowFrame(frame_);
        preview_->SetCrop(asked.x(), asked.y(), asked.width(), asked.height());
        QCOMPARE(ReportedWithNextFrame(), result);
    }

    void clicksInsideCycleThroughThePresets() {
        Start({10, 10, 30, 30}, {40, 20});
        const QRect whole(0, 0, 100, 80);
        // Centred in the picture: (100 - 40) / 2 = 30 and (80 - 20) / 2 = 30.
        const QRect centredBoard(30, 30, 40, 20);
        // The first two clicks both give the whole picture, the third the centred board, and the
        // fourth the whole picture again. Showing a frame between clicks must not disturb this
        // order.
        for (const QRect& expected : {whole, whole, centredBoard, whole}) {
            ClickCropCentre();
            QCOMPARE(ReportedWithNextFrame(), expected);
        }
    }

    void boardLargerThanThePictureIsClampedIntoIt() {
        Start({10, 10, 30, 30}, {300, 20});
        // The third click is the one that gives the board. Its width 300 is cut to 100 at x = 0,
        // while y is still centred at (80 - 20) / 2 = 30.
        for (int i = 0; i < 3; ++i) {
            ClickCropCentre();
        }
        QCOMPARE(ReportedWithNextFrame(), QRect(0, 30, 100, 20));
        preview_->SetBoardSize(300, 200);
        for (int i = 0; i < 3; ++i) {
            ClickCropCentre();
        }
        QCOMPARE(ReportedWithNextFrame(), QRect(0, 0, 100, 80));
    }

    // A click outside the crop makes a board-size rectangle there; pushed back inside the
    // picture it keeps the previous crop's size and stops one pixel short of the edge.
    void clickOutsidePlacesTheBoardAndClamps_data() {
        QTest::addColumn<QPoint>("click"); // client point
        QTest::addColumn<QRect>("result");
        QTest::newRow("fits") << QPoint(90, 40) << QRect(40, 5, 40, 20);
        // The click is picture point (90, 55), and 90 + 40 passes the width of 100. The width
        // falls back to the previous 30 and x becomes 100 - 30 - 1 = 69.
        QTest::newRow("near the right edge") << QPoint(140, 90) << QRect(69, 55, 30, 20);
        // Each axis is pushed back on its own: x = 10 fits and keeps the board's width 40, while y
        // = 65 becomes 80 - 20 - 1 = 59.
        QTest::newRow("near the bottom edge") << QPoint(60, 100) << QRect(10, 59, 40, 20);
        QTest::newRow("left of the picture") << QPoint(20, 40) << QRect(0, 5, 30, 20);
    }
    void clickOutsidePlacesTheBoardAndClamps() {
        QFETCH(QPoint, click);
        QFETCH(QRect, result);
        Start({0, 0, 30, 20}, {40, 20});
        Click(click.x(), click.y());
        QCOMPARE(ReportedWithNextFrame(), result);
    }

    void dragsMoveResizeAndDrawRubberBands_data() {
        QTest::addColumn<QPoint>("from"); // client points
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("result");
        // The crop (60, 50, 30, 20) lies at client (110, 85) to (140, 105).
        QTest::newRow("move") << QPoint(120, 95) << QPoint(100, 85) << QRect(40, 40, 30, 20);
        // A shift of 50 would put x at 110; it stops at 100 - 30 - 1 = 69.
        QTest::newRow("move past the right edge")
            << QPoint(120, 95) << QPoint(170, 95) << QRect(69, 50, 30, 20);
        // The press is 3 pixels outside the corner (140, 105), so the handle reaches beyond the
        // crop. Moving by (-5, -5) gives 25 x 15, and the height is then raised to the minimum of
        // 16.
        QTest::newRow("resize from the bottom-right handle")
            << QPoint(143, 108) << QPoint(138, 103) << QRect(60, 50, 25, 16);
        QTest::newRow("rubber band") << QPoint(55, 40) << QPoint(95, 70) << QRect(5, 5, 40, 30);
        QTest::newRow("rubber band drawn up and left")
            << QPoint(95, 70) << QPoint(55, 40) << QRect(5, 5, 40, 30);
        QTest::newRow("short rubber band keeps the minimum size")
            << QPoint(55, 40) << QPoint(58, 42) << QRect(5, 5, 16, 16);
    }
    void dragsMoveResizeAndDrawRubberBands() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, result);
        Start({60, 50, 30, 20}, {40, 20});
        Drag(from, to);
        QCOMPARE(ReportedWithNextFrame(), result);
    }

    void escapeCancelsAMoveAndStepsThePreset() {
        Start({60, 50, 30, 20}, {40, 20});
        QTest::mousePress(preview_.get(), Qt::LeftButton, {}, At(120, 95));
        QTest::mouseMove(preview_.get(), At(100, 85));
        QTest::keyClick(preview_.get(), Qt::Key_Escape);
        // The button is still down when Escape arrives, so this release must not bring the move
        // back; the move alone would have given (40, 40, 30, 20).
        QTest::mouseRelease(preview_.get(), Qt::LeftButton, {}, At(100, 85));
        QCOMPARE(preview_->PresetStep(), 1);
        QCOMPARE(ReportedWithNextFrame(), QRect(0, 0, 100, 80));
    }

    void clicksBeforeAnyFrameChangeNothing() {
        preview_->SetBoardSize(40, 20);
        preview_->SetCrop(0, 0, 30, 20);
        Click(100, 75);
        // Read directly, since without a frame there is no signal to take the crop from.
        QCOMPARE(AsRect(preview_->CropRect()), QRect(0, 0, 30, 20));
        QCOMPARE(preview_->PresetStep(), 0);
    }

    void filterBlackensPixelsBelowTheLevel_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("enabled");
        QTest::addColumn<QRgb>("dark");   // luma 99
        QTest::addColumn<QRgb>("bright"); // luma 100
        const QRgb dark = qRgb(99, 99, 99);
        const QRgb bright = qRgb(100, 100, 100);
        const QRgb black = qRgb(0, 0, 0);
        // The limit is strict: 99 is below 100 and turns black, while 100 stays. At level 0 no
        // pixel can be below it.
        QTest::newRow("level 100") << 100 << 1 << black << bright;
        QTest::newRow("level 0") << 0 << 1 << dark << bright;
        QTest::newRow("filter off") << 100 << 0 << dark << bright;
    }
    void filterBlackensPixelsBelowTheLevel() {
        QFETCH(int, level);
        QFETCH(int, enabled);
        QFETCH(QRgb, dark);
        QFETCH(QRgb, bright);
        QImage image(2, 1, QImage::Format_RGB32);
        // With equal channels the luma is the channel value itself, and BMP stores it without
        // loss, so the two pixels sit exactly on either side of the level.
        image.setPixel(0, 0, qRgb(99, 99, 99));
        image.setPixel(1, 0, qRgb(100, 100, 100));
        const QString path = folder_.filePath("two.bmp");
        QVERIFY(image.save(path, "BMP"));
        preview_->SetFilter(level, enabled);
        preview_->ShowFrame(path);
        QCOMPARE(preview_->ShownFrame().pixel(0, 0), dark);
        QCOMPARE(preview_->ShownFrame().pixel(1, 0), bright);
    }
    // With the board's shape kept (40 x 20 here), drawing and resizing hold the rectangle to it
    // within a pixel, in any direction and from any handle, never below the minimum size; a move
    // keeps its size.
    void keptShapeHoldsEveryGestureToTheBoard_data() {
        QTest::addColumn<QRect>("start");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("result");
        // Client points; the picture is 100 x 80 at (50, 35).
        QTest::newRow("band, wide")
            << QRect(0, 0, 10, 10) << QPoint(70, 45) << QPoint(130, 55) << QRect(20, 10, 60, 30);
        QTest::newRow("band, tall")
            << QRect(0, 0, 10, 10) << QPoint(70, 45) << QPoint(80, 75) << QRect(20, 10, 60, 30);
        // The press point, picture (80, 60), stays the bottom right corner. The drag is 40 x 10,
        // the height grows to 20, and the top becomes 60 - 20 = 40.
        QTest::newRow("band, drawn up and left")
            << QRect(0, 0, 10, 10) << QPoint(130, 95) << QPoint(90, 85) << QRect(40, 40, 40, 20);
        QTest::newRow("right handle")
            << QRect(10, 10, 50, 25) << QPoint(113, 57) << QPoint(133, 57) << QRect(10, 10, 70, 35);
        // Dragging down by 15 makes the height 25 + 15 = 40, and the width follows it to 80.
        QTest::newRow("bottom handle")
            << QRect(10, 10, 50, 25) << QPoint(84, 73) << QPoint(84, 88) << QRect(10, 10, 80, 40);
        // Both sides shrink until the shorter one reaches the minimum of 16, which leaves 32 x 16
        // instead of 16 x 16.
        QTest::newRow("corner, at the minimum")
            << QRect(10, 10, 40, 20) << QPoint(103, 68) << QPoint(60, 50) << QRect(10, 10, 32, 16);
        QTest::newRow("move to the edge")
            << QRect(10, 10, 40, 20) << QPoint(80, 55) << QPoint(150, 55) << QRect(59, 10, 40, 20);
    }
    void keptShapeHoldsEveryGestureToTheBoard() {
        QFETCH(QRect, start);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, result);
        preview_->SetKeepShape(true);
        // Start() also demands that the 10 x 10 crops are kept as given, so the shape and the
        // minimum size bind gestures but not SetCrop().
        Start(start, {40, 20});
        Drag(from, to);
        QCOMPARE(ReportedWithNextFrame(), result);
    }

    void withoutTheShapeABandIsAsDrawn() {
        Start({0, 0, 10, 10}, {40, 20});
        Drag({70, 45}, {130, 55});
        // The same drag as "band, wide" gives 60 x 10 here, and only the minimum size applies: 10
        // becomes 16.
        QCOMPARE(ReportedWithNextFrame(), QRect(20, 10, 60, 16));
    }
};

QTEST_MAIN(CropPreviewTest)
#include "croppreview_test.moc"
