/*
 * Checks the thumbnail list against playback files written to a temporary directory. ShowFolder
 * starts a worker whose tiles reach the list through the event loop, and tilesBuilt marks the end
 * of a build, so the tests wait for that signal or for the first items before they look further.
 * Each test makes its own list and sets the thumb size before it shows a folder. One large folder
 * is shared by the tests that need to catch a build midway.
 */
#include "usb/thumblistctrl.h"

#include "usbfixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class ThumbListTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;
    QString Folder(const QString& name) const { return root_.path() + u'/' + name + u'/'; }

    // A folder with many thumbnails big enough that building its tiles takes a while.
    QString BigFolder() {
        const QString folder = Folder("big");
        // Made on first use and kept for the later tests, as writing the 150 files takes time. The
        // names run from big000.qmb to big149.qmb.
        if (!QFileInfo::exists(folder)) {
            for (int i = 0; i < 150; ++i) {
                WritePlaybackFile(folder, QStringLiteral("big%1.qmb").arg(i, 3, 10, QChar(u'0')),
                                  {640, 480}, 0xff0000ff);
            }
        }
        return folder;
    }

    // RGB32 has no transparency, so the pixels read from it can be compared directly with qRgb
    // values.
    static QImage TileOf(const QListWidgetItem* item) {
        return item->icon().pixmap(QSize(78, 78)).toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void ListsTheFolderWithATilePerFile() {
        const QString folder = Folder("small");
        QVERIFY(WritePlaybackFile(folder, "a.qmb", {320, 240}));
        QVERIFY(WritePlaybackFile(folder, "b.QMD"));
        // The extension qia is not a playback one, so three files give two items.
        QVERIFY(WritePlaybackFile(folder, "c.qia", {8, 8}));

        CThumbListCtrl list;
        list.SetThumbSize(80, 80);
        QSignalSpy built(&list, &CThumbListCtrl::tilesBuilt);
        list.ShowFolder(folder.chopped(1)); // a separator is added
        QCOMPARE(list.CurrentFolder(), folder);
        QVERIFY(built.wait(5000));
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.item(0)->text(), QString("a.qmb"));
        QCOMPARE(list.item(1)->text(), QString("b.QMD"));
        QVERIFY(list.updatesEnabled());

        const QImage withThumb = TileOf(list.item(0));
        QCOMPARE(withThumb.size(), QSize(78, 78));
        // A 4:3 picture does not fill the height of a square tile. In column 40 the white margin
        // reaches down to row 10, and the picture starts at row 11.
        QCOMPARE(withThumb.pixel(40, 10), qRgb(255, 255, 255));
        QCOMPARE(withThumb.pixel(40, 11), qRgb(255, 0, 0));
        // b.QMD was written without a picture size, and its tile shows the placeholder.
        const QImage placeholder = TileOf(list.item(1));
        QCOMPARE(placeholder.pixel(16 + 20, 16 + 20), qRgb(4, 4, 4)); // inside the film strip
        QCOMPARE(placeholder.pixel(16 + 20, 16 + 5), qRgb(255, 255, 255));
    }

    void AnEmptyPathOrAMissingFolderEmptiesTheList() {
        const QString folder = Folder("one");
        QVERIFY(WritePlaybackFile(folder, "a.qmb"));
        CThumbListCtrl list;
        list.SetThumbSize(80, 80);
        QSignalSpy built(&list, &CThumbListCtrl::tilesBuilt);
        list.ShowFolder(folder);
        QVERIFY(built.wait(5000));
        QCOMPARE(list.count(), 1);
        for (const QString& path : {QString(), Folder("missing")}) {
            list.ShowFolder(path);
            // wait only sees signals that arrive while it runs, so even an empty build must report
            // its end through the event loop and not from inside ShowFolder.
            QVERIFY(built.wait(5000));
            QCOMPARE(list.count(), 0);
        }
    }

    void SwitchingFoldersWhileBuildingShowsOnlyTheNewFolder() {
        const QString big = BigFolder();
        const QString small = Folder("three");
        for (const char* name : {"x.qmb", "y.qma", "z.qmd"}) {
            QVERIFY(WritePlaybackFile(small, name, {40, 30}));
        }
        CThumbListCtrl list;
        list.SetThumbSize(80, 80);
        QSignalSpy built(&list, &CThumbListCtrl::tilesBuilt);
        list.ShowFolder(big);
        // At least one tile of the big folder must have arrived, so that the switch really
        // interrupts a build. The next check makes sure the worker has not finished by then.
        QTRY_VERIFY_WITH_TIMEOUT(list.count() > 0, 5000);
        QVERIFY(list.IsWorkerRunning());
        list.ShowFolder(small);
        QVERIFY(built.wait(5000));
        QTest::qWait(200); // any tile of the old folder still queued would arrive now
        // The interrupted build must not send tilesBuilt. The one signal belongs to the small
        // folder.
        QCOMPARE(built.count(), 1);
        QCOMPARE(list.count(), 3);
        QStringList names;
        for (int i = 0; i < list.count(); ++i) {
            names << list.item(i)->text();
        }
        QCOMPARE(names, QStringList({"x.qmb", "y.qma", "z.qmd"}));
    }

    void StoppingMidwayLeavesAPartListAndNoWorker() {
        CThumbListCtrl list;
        list.SetThumbSize(80, 80);
        list.ShowFolder(BigFolder());
        QTRY_VERIFY_WITH_TIMEOUT(list.count() > 0, 5000);
        list.StopWorker();
        QVERIFY(!list.IsWorkerRunning());
        // Gives tiles that were queued before the stop a chance to arrive. The list must still be
        // short of the full 150.
        QTest::qWait(50);
        QVERIFY(list.count() < 150);
        // Painting has to be switched on again after a stopped build as well, or the list would
        // stay frozen.
        QVERIFY(list.updatesEnabled());
        list.StopWorker(); // nothing to stop
    }

    void DestroyingTheListDuringABuildReturns() {
        auto list = std::make_unique<CThumbListCtrl>();
        list->SetThumbSize(80, 80);
        list->ShowFolder(BigFolder());
        QTRY_VERIFY_WITH_TIMEOUT(list->count() > 0, 5000);
        // Destroying the list has to end the running worker without hanging.
        list.reset();
        QTest::qWait(50); // queued tiles of the destroyed list must not be delivered
    }

    void SetThumbSizeEmptiesTheSelectedPath() {
        CThumbListCtrl list;
        // Set directly, as no item has to exist for the reset to be seen.
        list.selectedPath = "/x/a.qmb";
        list.SetThumbSize(80, 80);
        QVERIFY(list.selectedPath.isEmpty());
        QCOMPARE(list.iconSize(), QSize(80, 80));
    }
};

QTEST_MAIN(ThumbListTest)
#include "thumblist_test.moc"
