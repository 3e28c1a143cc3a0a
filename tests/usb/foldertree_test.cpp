#include "texts/stringtable.h"
#include "usb/foldertreectrl.h"

#include "usbfixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class FolderTreeTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir root_;
    FixtureShell shell_;
    // The paths end in a slash: tests append folder names directly and use chopped(1) where the
    // bare form is wanted.
    QString Drive(int k) const { return shell_.drives[k]; }

    static QStringList Texts(const QTreeWidgetItem* parent) {
        QStringList texts;
        for (int i = 0; i < parent->childCount(); ++i) {
            texts << parent->child(i)->text(0);
        }
        return texts;
    }

private slots:
    void initTestCase() {
        const QString r = root_.path() + u'/';
        shell_.drives = {r + "c/", r + "d/"};
        shell_.desktop = r + "desk";
        // mkpath also creates the parents, so c/clips needs no entry of its own. Drive d gets both
        // CLIPS and clips, which takes a file system that tells case apart.
        for (const char* folder :
             {"c/clips/out", "c/clips/empty", "c/.hidden", "d/CLIPS/x", "d/clips/y", "desk/mine"}) {
            QVERIFY(QDir().mkpath(r + folder));
        }
        QVERIFY(WriteFixture(r + "c/clips/file.qmb", "not a folder"));
    }

    void BuildsTwoRootsWithPlaceholders() {
        CFolderTreeCtrl tree(shell_);
        tree.InitRoots(true);
        // The repeated call must leave the two roots as they are instead of adding another pair.
        tree.InitRoots(true);
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.MyComputerItem()->text(0), StringText(MessageId::MyComputer));
        QCOMPARE(tree.DesktopItem()->text(0), QString("Desktop"));
        for (QTreeWidgetItem* rootItem : {tree.MyComputerItem(), tree.DesktopItem()}) {
            // An unopened root holds one child with no text and no path, the placeholder for
            // folders not yet read.
            QCOMPARE(rootItem->childCount(), 1);
            QVERIFY(rootItem->child(0)->text(0).isEmpty());
            QVERIFY(tree.GetItemPath(rootItem->child(0)).isEmpty());
        }
        QVERIFY(tree.GetItemPath(tree.MyComputerItem()).isEmpty());
        QCOMPARE(tree.GetItemPath(tree.DesktopItem()), shell_.desktop + u'/');
    }

    void SelectPathOpensTheTreeAndReportsTheSelection() {
        CFolderTreeCtrl tree(shell_);
        tree.InitRoots(true);
        QSignalSpy changed(&tree, &QTreeWidget::currentItemChanged);

        // The path is given without its trailing slash and must still find the drive, whose own
        // path keeps it.
        QVERIFY(tree.SelectPath(Drive(0).chopped(1)));
        QCOMPARE(tree.DriveStrings(), shell_.drives);
        QCOMPARE(tree.GetItemPath(tree.currentItem()), Drive(0));
        // Hidden folders are listed too.
        QCOMPARE(Texts(tree.currentItem()), QStringList({".hidden", "clips"}));

        QVERIFY(tree.SelectPath(Drive(0) + "clips/out/"));
        QCOMPARE(tree.currentItem()->text(0), QString("out"));
        // A folder found to have no subfolders loses its trailing separator.
        QCOMPARE(tree.GetItemPath(tree.currentItem()), Drive(0) + "clips/out");
        QCOMPARE(tree.GetItemPath(tree.currentItem()->parent()), Drive(0) + "clips/");
        QCOMPARE(Texts(tree.currentItem()->parent()), QStringList({"empty", "out"}));

        QVERIFY(tree.SelectPath(QString()));
        QCOMPARE(tree.currentItem(), tree.MyComputerItem());
        QVERIFY(tree.GetItemPath(tree.currentItem()).isEmpty());
        // Three selections give three signals, so opening the folders on the way to clips/out must
        // not move the current item.
        QCOMPARE(changed.count(), 3);
    }

    void NamesMatchExactlyFirstThenIgnoringCase() {
        CFolderTreeCtrl tree(shell_);
        tree.InitRoots(true);
        // Both spellings exist on this drive. The exact one has to win: clips holds y and CLIPS
        // holds x.
        QVERIFY(tree.SelectPath(Drive(1) + "clips"));
        QCOMPARE(Texts(tree.currentItem()), QStringList({"y"}));
        QVERIFY(tree.SelectPath(Drive(1) + "CLIPS"));
        QCOMPARE(Texts(tree.currentItem()), QStringList({"x"}));
        // This drive has only the lower-case folders, so the match falls back to ignoring case,
        // and the item's path keeps the spelling on disk.
        QVERIFY(tree.SelectPath(Drive(0) + "CLIPS/OUT"));
        QCOMPARE(tree.GetItemPath(tree.currentItem()), Drive(0) + "clips/out");
    }

    void AMissingPieceSelectsNothingAndLeavesTheTreeOpen() {
        CFolderTreeCtrl tree(shell_);
        tree.InitRoots(true);
        QVERIFY(tree.SelectPath(Drive(1)));
        QTreeWidgetItem* before = tree.currentItem();
        // The walk gets as far as clips and fails at none. The current item stays on the other
        // drive, while clips remains open.
        QVERIFY(!tree.SelectPath(Drive(0) + "clips/none/out"));
        QCOMPARE(tree.currentItem(), before);
        // A drive item's text is its path without the trailing slash.
        QTreeWidgetItem* clips = tree.FindChildByName(
            tree.FindChildByName(tree.MyComputerItem(), Drive(0).chopped(1)), "clips");
        QVERIFY(clips);
        QVERIFY(clips->isExpanded());
        QVERIFY(!tree.SelectPath(root_.path() + "/elsewhere"));
        QVERIFY(!tree.SelectPath(Drive(0) + "clips/file.qmb")); // files never appear
    }

    void OpeningAndClosingLeavesNoItemsBehind() {
        CFolderTreeCtrl tree(shell_);
        tree.InitRoots(true);
        QVERIFY(tree.SelectPath(Drive(0)));
        // Counted while clips is closed and holds only its placeholder, so each round below has to
        // come back to this number.
        const int items = tree.ItemCount();
        QTreeWidgetItem* drive = tree.currentItem();
        QTreeWidgetItem* clips = tree.FindChildByName(drive, "clips");
        for (int i = 0; i < 25; ++i) {
            clips->setExpanded(true);
            QCOMPARE(clips->childCount(), 2);
            // The first child is empty, a folder without subfolders. Opening it covers the removal
            // of a nested item that has been read already.
            clips->child(0)->setExpanded(true);
            clips->setExpanded(false);
            QCOMPARE(clips->childCount(), 1); // the placeholder again
        }
        QCOMPARE(tree.ItemCount(), items);
        // Reopened folders are read afresh.
        QVERIFY(QDir().mkpath(Drive(0) + "clips/new"));
        clips->setExpanded(true);
        QCOMPARE(Texts(clips), QStringList({"empty", "new", "out"}));
        QVERIFY(QDir().rmdir(Drive(0) + "clips/new"));
    }

    void ClosingAFolderAboveTheSelectionSelectsIt() {
        CFolderTreeCtrl tree(shell_);
        tree.InitRoots(true);
        QVERIFY(tree.SelectPath(Drive(0) + "clips/out"));
        QTreeWidgetItem* clips = tree.currentItem()->parent();
        // Created after the selection, so it counts only the change caused by closing.
        QSignalSpy changed(&tree, &QTreeWidget::currentItemChanged);
        clips->setExpanded(false);
        QCOMPARE(tree.currentItem(), clips);
        QCOMPARE(changed.count(), 1);
    }

    void TheDesktopRootListsItsFolders() {
        CFolderTreeCtrl tree(shell_);
        tree.InitRoots(true);
        tree.DesktopItem()->setExpanded(true);
        QCOMPARE(Texts(tree.DesktopItem()), QStringList({"mine"}));
        // The folder mine has no subfolders, but it has not been opened, so its path still ends in
        // a separator.
        QCOMPARE(tree.GetItemPath(tree.DesktopItem()->child(0)), shell_.desktop + "/mine/");
    }
};

QTEST_MAIN(FolderTreeTest)
#include "foldertree_test.moc"
