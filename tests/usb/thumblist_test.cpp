/*
 * Shows folders of fixture files in a CThumbListCtrl and checks which entries and tiles it ends up
 * with. The list builds its tiles in a worker and signals tilesBuilt when a folder is done, so the
 * tests put a QSignalSpy on the list before ShowFolder and wait on it. Where a test must step in
 * midway, a TileGate lets a set number of tiles through and holds the worker at the next one. The
 * gate is set to hold and given to the list before ShowFolder, or the worker could run past the
 * wanted point.
 */
#include "usb/thumblistctrl.h"
#include "usb/tilegate.h"

#include "usbfixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class ThumbListTest : public QObject {
    Q_OBJECT

private:
    // Qt Test calls the slots on one object, so this folder lasts for the whole run. The tests
    // keep apart by subfolder, except for the one that BigFolder makes once and shares.
    QTemporaryDir root_;
    QString Folder(const QString& name) const { return root_.path() + u'/' + name + u'/'; }

    // A folder with many tiles to build.
    QString BigFolder() {
        const QString folder = Folder("big");
        if (!QFileInfo::exists(folder)) {
            // Padded to two digits, big00.qmb to big19.qmb, so that order by name is order by
            // number.
            for (int i = 0; i < 20; ++i) {
                WritePlaybackFile(folder, QStringLiteral("big%1.qmb").arg(i, 2, 10, QChar(u'0')),
                                  {64, 48}, 0xff0000ff);
            }
        }
        return folder;
    }

    static QStringList Names(const CThumbListCtrl& list) {
        QStringList names;
        for (int i = 0; i < list.count(); ++i) {
            names << list.item(i)->text();
        }
        return names;
    }

    static QImage TileOf(const QListWidgetItem* item) {
        // RGB32 pixels are opaque, so they compare equal to qRgb values whatever format the pixmap
        // had.
        return item->icon().pixmap(QSize(78, 78)).toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    void ListsTheFolderWithATilePerFile() {
        const QString folder = Folder("small");
        QVERIFY(WritePlaybackFile(folder, "a.qmb", {320, 240}));
        QVERIFY(WritePlaybackFile(folder, "b.QMD"));
        // Has a thumbnail as a.qmb does but must not be listed, hence the two entries below.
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
        // These two pixels lie on either side of the picture's upper edge: row 10 is still white
        // margin, row 11 is the red that WritePlaybackFile fills in by default. A shift of one row
        // either way fails.
        QCOMPARE(withThumb.pixel(40, 10), qRgb(255, 255, 255));
        QCOMPARE(withThumb.pixel(40, 11), qRgb(255, 0, 0));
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
        // Neither path has a file to build, yet tilesBuilt must still come.
        for (const QString& path : {QString(), Folder("missing")}) {
            list.ShowFolder(path);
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
        TileGate gate; // outlives the list's workers
        CThumbListCtrl list;
        list.SetThumbSize(80, 80);
        gate.Hold();
        list.SetTileGate(&gate);
        QSignalSpy built(&list, &CThumbListCtrl::tilesBuilt);
        list.ShowFolder(big);
        // Three tiles pass, then the worker comes to the gate a fourth time and waits there.
        gate.Let(3);
        QVERIFY(gate.WaitForWorker(kGateTimeout));
        // Three tiles of the old folder are on their way to the list, the worker waits for more.
        QVERIFY(list.IsWorkerRunning());
        list.ShowFolder(small);
        // Opened after the switch: earlier, the old worker could run on through the big folder and
        // the number of arrivals would not be fixed.
        gate.Open();
        QVERIFY(built.wait(5000));
        // The old tiles were queued before every tile of the new folder, so they have come too.
        QCOMPARE(built.count(), 1);
        QCOMPARE(Names(list), QStringList({"x.qmb", "y.qma", "z.qmd"}));
        QCOMPARE(gate.Arrivals(), 4 + 3); // the old worker stopped at its fourth tile
    }

    void StoppingMidwayLeavesAPartListAndNoWorker() {
        TileGate gate; // outlives the list's workers
        CThumbListCtrl list;
        list.SetThumbSize(80, 80);
        gate.Hold();
        list.SetTileGate(&gate);
        QSignalSpy built(&list, &CThumbListCtrl::tilesBuilt);
        list.ShowFolder(BigFolder());
        gate.Let(5);
        QVERIFY(gate.WaitForWorker(kGateTimeout));
        QVERIFY(list.IsWorkerRunning());
        list.StopWorker();
        QVERIFY(!list.IsWorkerRunning());
        QVERIFY(list.updatesEnabled());
        QCoreApplication::sendPostedEvents(&list); // the tiles built before the stop
        QCOMPARE(Names(list), list.FileNames().mid(0, 5));
        // The five that were let through and the one that was waiting when the stop came.
        QCOMPARE(gate.Arrivals(), 6);
        // A build that is stopped does not report itself as done.
        QCOMPARE(built.count(), 0);
        list.StopWorker(); // nothing to stop
    }

    void DestroyingTheListDuringABuildStopsItsWorker() {
        TileGate gate;
        gate.Hold();
        auto list = std::make_unique<CThumbListCtrl>();
        list->SetThumbSize(80, 80);
        list->SetTileGate(&gate);
        list->ShowFolder(BigFolder());
        gate.Let(2);
        QVERIFY(gate.WaitForWorker(kGateTimeout));
        list.reset(); // with two tiles queued for it and the worker waiting for the third
        QCOMPARE(gate.Arrivals(), 3);         // the worker stopped where it waited
        QCoreApplication::sendPostedEvents(); // the queued tiles went with the list
    }

    void TilesAreTwoPixelsSmallerThanTheEntryEachWay() {
        const QString folder = Folder("sizes");
        QVERIFY(WritePlaybackFile(folder, "a.qmb", {320, 240}));
        const struct {
            QSize entry;
            QSize tile;
        } cases[] = {{{80, 80}, {78, 78}}, {{100, 60}, {98, 58}}};
        CThumbListCtrl list;
        for (const auto& c : cases) {
            // The same folder is shown twice, so the second round also checks that its tiles are
            // made anew for the new size.
            list.SetThumbSize(c.entry.width(), c.entry.height());
            QSignalSpy built(&list, &CThumbListCtrl::tilesBuilt);
            list.ShowFolder(folder);
            QVERIFY(built.wait(5000));
            QCOMPARE(list.iconSize(), c.entry);
            // availableSizes gives the size the tile was made in; asking for a pixmap, as TileOf
            // does, could give a scaled one.
            QCOMPARE(list.item(0)->icon().availableSizes(), QList<QSize>{c.tile});
        }
    }
};

QTEST_MAIN(ThumbListTest)
#include "thumblist_test.moc"
