/*
 * Grabs a preview widget and a selection list as images and compares single pixels with the
 * expected colours. The preview tests go through Drawn, which works out where the picture lies, so
 * their offsets are counted from the picture's edges rather than from the widget's. The thumbnails
 * they show are written as real files into a temporary folder that lasts as long as the test
 * object.
 */
#include "usb/listctrlex.h"
#include "usb/thumbstatic.h"
#include "usb/thumbtile.h"

#include "usbfixtures.h"

#include <QTemporaryDir>
#include <QtTest>

class PreviewTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    // The preview as drawn, and where its picture went (in widget pixels).
    static QImage Drawn(CThumbStatic& preview, QRect* target) {
        // PreviewPictureRect counts from the client area's corner while grab() takes in the
        // widget's border too, so the rectangle has to be moved by the contents' top left before
        // it can index the image.
        const QRect client = preview.contentsRect();
        const Picture& shown = preview.ShownPicture();
        *target = PreviewPictureRect(QSize(shown.Width(), shown.Height()), client.size())
                      .translated(client.topLeft());
        return preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void DrawsThePlaceholderFramedOnBlackUntilAFileIsShown() {
        CThumbStatic preview;
        preview.resize(300, 300);
        preview.show();
        QRect target;
        const QImage image = Drawn(preview, &target);
        QCOMPARE(target.size(), QSize(48, 48));
        const QRgb face = preview.palette().color(QPalette::Button).rgb();
        // QRect::right() is the last column inside, so right() + 2 is the second column outside.
        // The button-coloured frame reaches that far and black starts at the third.
        QCOMPARE(image.pixel(target.left() - 1, target.top() - 1), face);
        QCOMPARE(image.pixel(target.right() + 2, target.bottom() + 2), face);
        QCOMPARE(image.pixel(target.left() - 3, target.top() - 3), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(target.right() + 3, target.center().y()), qRgb(0, 0, 0));
        // Row 20 of the 48 x 48 placeholder lies in its dark strip, row 2 in the white above it.
        QCOMPARE(image.pixel(target.left() + 20, target.top() + 20), qRgb(4, 4, 4));
        QCOMPARE(image.pixel(target.left() + 20, target.top() + 2), qRgb(255, 255, 255));
    }

    void ShrinksALargeThumbnailAndKeepsASmallOneAtItsSize() {
        const QString folder = dir_.path() + u'/';
        QVERIFY(WritePlaybackFile(folder, "big.qmb", {640, 480}, 0xff00ff00));
        QVERIFY(WritePlaybackFile(folder, "small.qmb", {40, 30}, 0xffff0000));
        CThumbStatic preview;
        preview.resize(300, 300);
        preview.show();
        // The border leaves a client of 296 x 296 and the fit takes off four more: 640 x 480
        // becomes 292 wide and 292 * 480 / 640 = 219 high.
        const struct {
            const char* bmp;
            QSize drawn;
            QRgb colour;
        } cases[] = {{"big.bmp", {292, 219}, qRgb(0, 255, 0)},
                     {"small.bmp", {40, 30}, qRgb(255, 0, 0)}};
        for (const auto& c : cases) {
            preview.ShowPicture(folder + c.bmp);
            QRect target;
            const QImage image = Drawn(preview, &target);
            QCOMPARE(target.size(), c.drawn);
            QCOMPARE(image.pixel(target.topLeft()), c.colour);
            QCOMPARE(image.pixel(target.bottomRight()), c.colour);
            // The frame: on the left it may fall outside the client area.
            QCOMPARE(image.pixel(target.right() + 2, target.center().y()),
                     preview.palette().color(QPalette::Button).rgb());
        }
    }

    void SelectionRowsAre24PixelsAndHighlightedWhenSelected() {
        CListCtrlEx list;
        list.setColumnCount(2);
        list.setColumnWidth(0, 30);
        list.setColumnWidth(1, 130);
        list.resize(200, 200);
        for (int i = 0; i < 3; ++i) {
            // All rows start with the same number, so the "3" read below can only come from
            // RenumberIds counting rows from 1.
            list.InsertRow(i, QString::number(9), QStringLiteral("f%1.qmb").arg(i));
        }
        list.RenumberIds();
        QCOMPARE(list.IdText(2), QString("3"));
        QCOMPARE(list.rowHeight(0), 24);
        list.show();
        list.selectRow(1);
        // The highlight has to show without the keyboard focus as well.
        list.clearFocus();
        const QImage image =
            list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int x = list.columnViewportPosition(1) + 3; // left of the centred text
        QCOMPARE(image.pixel(x, list.rowViewportPosition(1) + 12), list.highlightBackground.rgb());
        QCOMPARE(image.pixel(x, list.rowViewportPosition(0) + 12), list.windowBackground.rgb());
        QCOMPARE(list.SelectedRows(), QList<int>({1}));
    }
};

QTEST_MAIN(PreviewTest)
#include "thumbstatic_test.moc"
