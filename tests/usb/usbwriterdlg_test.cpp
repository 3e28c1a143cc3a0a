/*
 * Drives the USB writer dialog with simulated clicks and keys over a temporary folder tree, then
 * checks its lists, labels, messages and the files it writes. Open builds the dialog from a set of
 * services whose callbacks read this fixture's members when they run, so a test can change the
 * picked drive or the eject result while the dialog is up. The sync object and the choice of
 * picker are settled inside Open and must be set before it. init resets that state before each
 * test, but the clip files are created once and shared, so a test that adds one removes it again.
 * Tile building and writing run in the background and are awaited through signals or held at a
 * gate.
 */
#include "texts/stringtable.h"
#include "usb/core/stickio.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwrite.h"
#include "usb/driveselectdlg.h"
#include "usb/foldertreectrl.h"
#include "usb/listctrlex.h"
#include "usb/thumblistctrl.h"
#include "usb/thumbstatic.h"
#include "usb/tilegate.h"
#include "usb/usbwriterdlg.h"
#include "widgets/scriptedprompts.h"

#include "usbboardfiles.h"
#include "usbdrivesnapshot.h"
#include "usbfixtures.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

// Holds a write at the flush of the first file whose name contains `at`, until the test lets it
// go on.
class GateSync final : public StickSync {
public:
    // `at` is matched as a substring of the file's whole path, so a short marker is enough to pick
    // out a file.
    explicit GateSync(QString at) : at_(std::move(at)) {}
    Outcome SyncFile(QFile& file) override {
        // The name is tested first, so flushes of other files leave passed_ alone. The first match
        // sets it and waits; later matches find it true and go straight on.
        if (file.fileName().contains(at_) && !passed_.exchange(true)) {
            // Announces the arrival before blocking. In the opposite order the test would wait for
            // a signal that cannot come until the test itself has let the write go.
            reached.release();
            proceed.acquire();
        }
        // The real flush still happens, so a held write differs from a normal one in timing alone.
        return StickSync::SyncFile(file);
    }

    // The tests poll reached.available() instead of acquiring it, which keeps the event loop
    // turning and lets progress from the write arrive at the dialog.
    QSemaphore reached;
    QSemaphore proceed;

private:
    QString at_;
    // Atomic because the flush is called away from the test's thread, and exchange lets just one
    // caller take the wait.
    std::atomic<bool> passed_{false};
};

// Qt Test calls the private slots on one object, so the members outlive a single test function.
// Helpers stay out of the slots section, or they would be run as tests.
class UsbWriterDlgTest : public QObject {
    Q_OBJECT

private:
    // Holds the clip folders. The directory is deleted together with the fixture object.
    QTemporaryDir root_;
    // User settings are redirected here, so the tests neither read nor change those of the account
    // running them.
    QTemporaryDir config_;
    FixtureShell shell_;
    ScriptedPrompts prompts_;
    // Empty means that the picker was cancelled, which is the state init leaves behind.
    QString pickedDrive_;
    // Counts the calls of the replaced picker, so that a cancelled pick can be told from a picker
    // that never opened.
    int picks_ = 0;
    bool ejectable_ = false;
    // Empty makes the eject succeed; any other text is reported as the reason for its failure.
    QString ejectFailure_;
    QStringList ejected_;
    // Not owned. Open hands the pointer to the services, so a later change does not reach a dialog
    // that is already open.
    StickSync* sync_ = nullptr;
    bool realPicker_ = false; // the drive picker over sticks_, instead of pickedDrive_
    QStringList sticks_;

    // Ends in a separator, so a file name can be appended directly. The folder tree reports the
    // same folder without it, hence the chopped(1) in the comparisons.
    QString Clips() const { return shell_.drives[0] + "clips/"; }

    // An invalid QVariant removes the key, which differs from storing an empty string: the empty
    // string is a real value, written when the top entry of the tree is chosen.
    static void SetLastFolder(const QVariant& folder) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           "Local AppWizard-Generated Applications", "Clipvane");
        if (folder.isValid()) {
            settings.setValue("GLBSET/LPATH", folder);
        } else {
            settings.remove("GLBSET/LPATH");
        }
    }
    static QString StoredLastFolder() {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           "Local AppWizard-Generated Applications", "Clipvane");
        // The default makes a key that was never written distinguishable from a stored empty
        // string.
        return settings.value("GLBSET/LPATH", "<none>").toString();
    }

    // The files the board view was opened on, by the opener of Open(..., true).
    static inline QStringList viewed_;
    // A plain static function has no fixture to reach, so the list it fills is static too. init
    // does not clear that list; the test that uses it does.
    static void RecordBoardView(QWidget*, const QString& path) { viewed_ << path; }

    // The dialog over the fixture folders, shown, with the tiles of its first folder built.
    std::unique_ptr<CUsbWriterDlg> Open(UsbWriterSession* session = nullptr,
                                        bool boardView = false) {
        UsbWriterServices services;
        // With no opener set, the dialog hides its board view button.
        if (boardView) {
            services.openBoardView = &RecordBoardView;
        }
        services.prompts = &prompts_;
        services.shell = &shell_;
        services.session = session;
        // Leaving pickDrive unset makes the dialog run its own CDriveSelectDlg over the roots from
        // listDrives.
        if (!realPicker_) {
            services.pickDrive = [this] {
                ++picks_;
                return pickedDrive_;
            };
        }
        // The picked drive stands for a stick unless the real picker runs.
        services.listDrives = [this] { return realPicker_ ? sticks_ : QStringList{pickedDrive_}; };
        services.sync = sync_;
        services.canEject = [this](const QString&) { return ejectable_; };
        // The root is recorded before the result is chosen, so a failing eject is listed in
        // ejected_ as well.
        services.eject = [this](const QString& root) {
            ejected_ << root;
            return ejectFailure_.isEmpty()
                       ? UsbOutcome::Success()
                       : UsbOutcome::Failure({QStringLiteral("cannot eject"), ejectFailure_});
        };
        auto dialog = std::make_unique<CUsbWriterDlg>(services);
        dialog->show();
        QSignalSpy built(List(*dialog), &CThumbListCtrl::tilesBuilt);
        // The wait is skipped when there is nothing to build. The worker is asked about too
        // because a folder without files can still have a build running.
        if ((!List(*dialog)->FileNames().isEmpty() || List(*dialog)->IsWorkerRunning()) &&
            !built.wait(5000)) {
            // QVERIFY contains a bare return and would not compile in a function that returns a
            // value. qFail records the failure and goes on, so the caller still gets a dialog.
            QTest::qFail("the tiles of the first folder were not built", __FILE__, __LINE__);
        }
        return dialog;
    }

    template <typename T> static T* Find(const CUsbWriterDlg& d, const char* name) {
        // Searches children at any depth by object name and type. A renamed widget trips the
        // assertion in a debug build instead of giving a null pointer to the caller.
        T* child = d.findChild<T*>(QLatin1String(name));
        Q_ASSERT(child);
        return child;
    }
    static CThumbListCtrl* List(const CUsbWriterDlg& d) {
        return Find<CThumbListCtrl>(d, "fileList");
    }
    static CListCtrlEx* Selection(const CUsbWriterDlg& d) {
        return Find<CListCtrlEx>(d, "selectionList");
    }
    // Sends a real click, so a disabled button ignores it just as it would for a user.
    static void Click(const CUsbWriterDlg& d, const char* button) {
        QTest::mouseClick(Find<QPushButton>(d, button), Qt::LeftButton);
    }
    // Clicks a write button and waits for the write it starts (none when the picker is
    // cancelled) to show its result.
    static void Write(CUsbWriterDlg& d, const char* button) {
        // Created before the click, because the write starts inside it and its end must not slip
        // by unobserved.
        QSignalSpy finished(&d, &CUsbWriterDlg::writeFinished);
        Click(d, button);
        // Also false when the dialog refuses the selection, for example an empty one, so the
        // helper then returns without waiting for a signal.
        if (d.IsWriting()) {
            QVERIFY(finished.wait(60000));
        }
    }
    // Runs `act` on the drive picker once a click has opened it (modal, inside that click).
    static void OnPicker(std::function<void(CDriveSelectDlg&)> act) {
        // The click does not return while the modal picker is open, so the test cannot act after
        // it. A timer still fires inside the picker's own event loop.
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            if (auto* picker = qobject_cast<CDriveSelectDlg*>(QApplication::activeModalWidget())) {
                // Stopped before `act` runs, so an event loop nested in `act` cannot call it a
                // second time.
                poll->stop();
                poll->deleteLater();
                act(*picker);
            }
        });
        poll->start();
    }
    // Selects a tile the way a user does. A plain click replaces any earlier tile selection, so a
    // following Add takes this file alone.
    static void Touch(const CUsbWriterDlg& d, const QString& name) {
        CThumbListCtrl* list = List(d);
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable(name));
        // visualItemRect is relative to the viewport; a tile scrolled out of sight would have its
        // centre outside, and the click would miss it.
        list->scrollToItem(items.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        // Confirms that the click hit the intended tile, so later failures point at the dialog and
        // not at the mouse position.
        QCOMPARE(list->currentItem(), items.front());
    }
    // Clicks the folder `name` beside the one the tree shows.
    static void ChooseFolder(const CUsbWriterDlg& d, const char* name) {
        auto* tree = Find<CFolderTreeCtrl>(d, "folderTree");
        // The search starts at the parent of the current item. From clips that is the drive, where
        // big and sizes lie next to it.
        QTreeWidgetItem* folder = tree->FindChildByName(tree->currentItem()->parent(), name);
        QVERIFY2(folder, name);
        tree->scrollToItem(folder);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(folder).center());
        QCOMPARE(tree->currentItem(), folder);
    }
    // Takes a zero-based row, one less than the ID shown in it. The modifier lets a test extend
    // the row selection.
    static void ClickRow(const CUsbWriterDlg& d, int row, Qt::KeyboardModifiers mods = {}) {
        CListCtrlEx* list = Selection(d);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods,
                          list->visualRect(list->model()->index(row, 1)).center());
    }
    static void Add(const CUsbWriterDlg& d, const QString& name) {
        Touch(d, name);
        Click(d, "addButton");
    }
    static QStringList Rows(const CUsbWriterDlg& d) {
        QStringList rows;
        for (int r = 0; r < Selection(d)->RowCount(); ++r) {
            // Joins both columns, so the first row holding a.qmb reads "1 a.qmb" and one
            // comparison covers order and numbering.
            rows << Selection(d)->IdText(r) + u' ' + Selection(d)->FileText(r);
        }
        return rows;
    }
    static QString SizeLabel(const CUsbWriterDlg& d) {
        return Find<QLabel>(d, "sizeLabel")->text();
    }
    // Returns the texts in the order they were shown since the last Clear, so a second error in
    // the same test gives a list of two.
    QStringList Errors() const {
        QStringList texts;
        for (const auto& m : prompts_.Messages()) {
            if (m.icon == MessageIcon::Error) {
                texts << m.text;
            }
        }
        return texts;
    }

private slots:
    void initTestCase() {
        // Must come first: the path applies only to QSettings objects created after this call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config_.path());
        const QString r = root_.path() + u'/';
        // Clips() is built from drives[0], so this has to be set before the first clip is written.
        shell_.drives = {r + "c/"};
        shell_.desktop = r + "desk";
        QVERIFY(QDir().mkpath(shell_.desktop));
        // These five and broken.qmb make up the six tiles the tests count in clips. The picture
        // sizes differ so that a preview can be recognised by its width.
        QVERIFY(WritePlaybackFile(Clips(), "a.qmb", {320, 240}, 0xffff0000, MovieFile("a.qmb")));
        QVERIFY(WritePlaybackFile(Clips(), "b.qma", {40, 30}, 0xff00ff00, MovieFile("b.qma")));
        // The empty size leaves this clip without a thumbnail picture.
        QVERIFY(WritePlaybackFile(Clips(), "c.qmd", {}, 0, MovieFile("c.qmd")));
        QVERIFY(WritePlaybackFile(Clips(), "d.qmb", {16, 16}, 0xffff0000, MovieFile("d.qmb")));
        QVERIFY(WritePlaybackFile(Clips(), "e.qmb", {16, 16}, 0xffff0000, MovieFile("e.qmb")));
        // One byte is enough to be listed and added, but not to be accepted as a board file when
        // written.
        QVERIFY(WriteFixture(Clips() + "broken.qmb", "x"));
        QVERIFY(WriteFixture(Clips() + "broken.bmp", "not a bitmap"));
        // A file the list leaves out: the tile count stays at six although it lies in the same
        // folder.
        QVERIFY(WriteFixture(Clips() + "still.qia", "x"));
        // Sizes on either side of the points where the size label could change. The bytes
        // themselves do not matter.
        for (const auto& [name, size] : {std::pair{"s1000.qmb", 1000},
                                         {"s1025.qmb", 1025},
                                         {"s1m.qmb", 1048576},
                                         {"s1m1.qmb", 1048577}}) {
            QVERIFY(WriteFixture(r + "c/sizes/" + name, QByteArray(size, 'z')));
        }
        // Twelve files leave a build well short of its end when a gate lets just two or three
        // tiles through.
        for (int i = 0; i < 12; ++i) {
            QVERIFY(WritePlaybackFile(r + "c/big/", QStringLiteral("m%1.qmb").arg(i), {64, 48}));
        }
    }

    // Qt Test runs this before each test function.
    void init() {
        prompts_.Clear();
        pickedDrive_.clear();
        picks_ = 0;
        ejectable_ = false;
        ejectFailure_.clear();
        ejected_.clear();
        // A test may leave this pointing at a GateSync on its own stack, which no longer exists
        // once the test has returned.
        sync_ = nullptr;
        realPicker_ = false;
        sticks_.clear();
        // Written before the test body, so a test that wants another start folder sets it again
        // ahead of Open.
        SetLastFolder(Clips());
    }

    void OpensAtTheLastFolderWithAnEmptySelection() {
        auto d = Open();
        QCOMPARE(d->windowTitle(), QString("CLIPDECK"));
        auto* tree = Find<CFolderTreeCtrl>(*d, "folderTree");
        // clips has no subfolders, so its path has no trailing separator.
        QCOMPARE(tree->GetItemPath(tree->currentItem()), Clips().chopped(1));
        QCOMPARE(d->LastFolder(), Clips().chopped(1));
        // a, b, c, d, e and broken; the pictures and still.qia are not counted.
        QCOMPARE(List(*d)->count(), 6);
        QCOMPARE(SizeLabel(*d), QString("TotalSize : 0KB"));
        QCOMPARE(Selection(*d)->RowCount(), 0);
        QCOMPARE(Selection(*d)->columnWidth(0), 30);
        QCOMPARE(Selection(*d)->columnWidth(1), 130);
        QCOMPARE(Selection(*d)->horizontalHeaderItem(0)->text(), QString("ID"));
        QCOMPARE(Selection(*d)->horizontalHeaderItem(1)->text(), QString("File"));
        QCOMPARE(d->focusWidget(), tree);
        // 48 is the width of the placeholder, shown until a file is touched.
        QCOMPARE(Find<CThumbStatic>(*d, "preview")->ShownPicture().Width(), 48);
        QVERIFY(prompts_.Messages().isEmpty());
    }

    void ChoosingAFolderStoresItAndListsIt() {
        auto d = Open();
        auto* tree = Find<CFolderTreeCtrl>(*d, "folderTree");
        QSignalSpy built(List(*d), &CThumbListCtrl::tilesBuilt);
        QTreeWidgetItem* drive = tree->currentItem()->parent();
        tree->scrollToItem(drive);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(drive).center());
        // The drive has subfolders, so unlike clips it is stored with its trailing separator.
        QCOMPARE(StoredLastFolder(), shell_.drives[0]);
        // tilesBuilt arrives even though the drive's root holds no clips, which is why the count
        // is zero and the wait still succeeds.
        QVERIFY(built.wait(5000));
        QCOMPARE(List(*d)->count(), 0);

        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->MyComputerItem()).center());
        QCOMPARE(StoredLastFolder(), QString(""));
        QCOMPARE(List(*d)->count(), 0);
    }

    void TouchingAFileShowsItsThumbnail() {
        auto d = Open();
        auto* preview = Find<CThumbStatic>(*d, "preview");
        Touch(*d, "a.qmb");
        QCOMPARE(List(*d)->selectedPath, Clips() + "a.qmb");
        // The picture lies beside the clip under the same base name, so touching a.qmb loads
        // a.bmp.
        QCOMPARE(preview->PicturePath(), Clips() + "a.bmp");
        QCOMPARE(preview->ShownPicture().Width(), 320);
        Touch(*d, "broken.qmb"); // does not decode: the preview stays as it was
        QCOMPARE(preview->ShownPicture().Width(), 320);
        Touch(*d, "c.qmd"); // no thumbnail: the placeholder
        QCOMPARE(preview->ShownPicture().Width(), 48);
        QCOMPARE(preview->ShownPicture().Height(), 48);
    }

    void TheBoardViewButtonOpensTheBoardViewOnTheTouchedFile() {
        // Static, so entries from an earlier run of this test would otherwise still be in it.
        viewed_.clear();
        auto d = Open(nullptr, true);
        auto* button = Find<QPushButton>(*d, "boardViewButton");
        QVERIFY(button->isVisible());
        Click(*d, "boardViewButton"); // nothing touched yet
        QVERIFY(viewed_.isEmpty());
        Touch(*d, "a.qmb");
        Click(*d, "boardViewButton");
        QCOMPARE(viewed_, QStringList{Clips() + "a.qmb"});
        Touch(*d, "c.qmd");
        Click(*d, "boardViewButton");
        QCOMPARE(viewed_, QStringList({Clips() + "a.qmb", Clips() + "c.qmd"}));
        QVERIFY(Rows(*d).isEmpty()); // viewing adds nothing to the selection
        // The temporary dialog lives until the end of the full expression, so the button is still
        // valid when isVisible is called.
        QVERIFY(!Find<QPushButton>(*Open(), "boardViewButton")->isVisible());
    }

    void AddingNeedsATouchedFileThatStillExists() {
        auto d = Open();
        Click(*d, "addButton");
        QCOMPARE(Errors(), QStringList({StringText(MessageId::SelectedFileMissing)}));
        QCOMPARE(prompts_.Messages().front().caption, QString("Clipvane"));

        const QString gone = Clips() + "gone.qmb";
        QVERIFY(WriteFixture(gone, "x"));
        // The file was created after the folder had been listed, so it needs a new listing to get
        // a tile.
        List(*d)->ShowFolder(Clips());
        QSignalSpy built(List(*d), &CThumbListCtrl::tilesBuilt);
        QVERIFY(built.wait(5000));
        Touch(*d, "gone.qmb");
        // Removed after its tile was touched. The tile and the selected path are still there, so
        // the refusal shows that the disk is checked at the moment of adding.
        QVERIFY(QFile::remove(gone));
        Click(*d, "addButton");
        QCOMPARE(Errors().size(), 2);
        QCOMPARE(Errors().back(), StringText(MessageId::SelectedFileMissing));
        QCOMPARE(Selection(*d)->RowCount(), 0);
    }

    void AddsAtTheSelectedRowAndRenumbers() {
        auto d = Open();
        Add(*d, "a.qmb");
        Add(*d, "b.qma");
        Add(*d, "c.qmd");
        QCOMPARE(Rows(*d), QStringList({"1 a.qmb", "2 b.qma", "3 c.qmd"}));
        // Index 1 is "2 b.qma". The next file takes that place and pushes b and c down, while the
        // earlier adds, with no row selected, went to the end.
        ClickRow(*d, 1);
        Add(*d, "d.qmb");
        QCOMPARE(Rows(*d), QStringList({"1 a.qmb", "2 d.qmb", "3 b.qma", "4 c.qmd"}));
        QCOMPARE(d->Selection().size(), 4);
        // The selection behind the table must follow the same order as the rows, since it is what
        // gets written.
        QCOMPARE(d->Selection()[1].filePath, Clips() + "d.qmb");
        QCOMPARE(d->Selection()[1].fileName, QString("d.qmb"));
        QCOMPARE(d->Selection()[1].fileSize, QFileInfo(Clips() + "d.qmb").size());
        QCOMPARE(SizeLabel(*d), QString("TotalSize : 1KB"));
    }

    void DeletesTheSelectedRows() {
        auto d = Open();
        for (const char* name : {"a.qmb", "b.qma", "c.qmd", "d.qmb"}) {
            Add(*d, name);
        }
        Click(*d, "deleteButton"); // nothing selected: only the label is written
        QCOMPARE(Rows(*d).size(), 4);
        ClickRow(*d, 0);
        // Rows 0 and 2 are a and c. Deleting row 0 first moves c to index 1 and d to index 2, so a
        // forward deletion by the old indexes would remove d; the expected rest is b and d.
        ClickRow(*d, 2, Qt::ControlModifier);
        QCOMPARE(Selection(*d)->SelectedRows(), QList<int>({0, 2}));
        Click(*d, "deleteButton");
        QCOMPARE(Rows(*d), QStringList({"1 b.qma", "2 d.qmb"}));
        QCOMPARE(d->Selection().size(), 2);
        QCOMPARE(d->Selection()[0].fileName, QString("b.qma"));
        QCOMPARE(d->Selection()[1].fileName, QString("d.qmb"));
    }

    void TheEleventhEntryIsRefused() {
        auto d = Open();
        for (int i = 0; i < 10; ++i) {
            Add(*d, "a.qmb"); // the same file may be added again and again
        }
        QVERIFY(Errors().isEmpty());
        Add(*d, "b.qma");
        QCOMPARE(Errors(), QStringList({StringText(MessageId::TooManyItems)}));
        QCOMPARE(Rows(*d).size(), 10);
        QCOMPARE(Rows(*d).back(), QString("10 a.qmb"));
    }

    void TheSizeLabelFollowsTheSelection() {
        SetLastFolder(root_.path() + "/c/sizes");
        // 1000 bytes show as 1KB and not 0KB, and 1025 bytes are not rounded up to 2KB. Exactly
        // 1048576 bytes still read 1024KB; one byte more switches to 1.0MB.
        const struct {
            const char* name;
            const char* label;
        } cases[] = {
            {"s1000.qmb", "TotalSize : 1KB"},
            {"s1025.qmb", "TotalSize : 1KB"},
            {"s1m.qmb", "TotalSize : 1024KB"},
            {"s1m1.qmb", "TotalSize : 1.0MB"},
        };
        auto d = Open();
        for (const auto& c : cases) {
            Add(*d, c.name);
            QCOMPARE(SizeLabel(*d), QString(c.label));
            // The row is removed after each case, so every label is measured with a single file in
            // the selection.
            ClickRow(*d, 0);
            Click(*d, "deleteButton");
            QCOMPARE(SizeLabel(*d), QString("TotalSize : 0KB"));
        }
    }

    void WritesTheSelectionToThePickedDrive() {
        QTemporaryDir drive;
        auto d = Open();
        Add(*d, "a.qmb");
        Add(*d, "b.qma");

        Write(*d, "nandButton"); // picker cancelled: nothing at all
        QCOMPARE(picks_, 1);
        QVERIFY(prompts_.Messages().isEmpty());

        // The open dialog sees this at its next click, because the pickDrive callback reads the
        // member when called.
        pickedDrive_ = drive.path();
        Write(*d, "nandButton");
        QCOMPARE(prompts_.Messages().size(), 1);
        // ejectable_ is false here, so the box ends with the line that the stick can be removed
        // and carries no action button.
        QCOMPARE(prompts_.Messages().back().text,
                 StringText(MessageId::BoardWritten) + '\n' + StickCanBeRemovedMessage());
        QCOMPARE(prompts_.Messages().back().icon, MessageIcon::Information);
        QVERIFY(prompts_.Messages().back().action.isEmpty());
        QVERIFY(QFileInfo::exists(drive.filePath("usb2nand.qcf")));
        QVERIFY(QFileInfo::exists(drive.filePath("nand1/b.qma")));

        Write(*d, "playButton");
        QVERIFY(prompts_.Messages().back().text.startsWith(StringText(MessageId::PlayWritten)));
        QVERIFY(QFileInfo::exists(drive.filePath("usbplay/a.qmb")));
        QCOMPARE(Rows(*d).size(), 2); // the selection stays

        // A second copy is used because the file is about to be deleted, and e.qmb belongs to the
        // shared fixture.
        QVERIFY(QFile::copy(Clips() + "e.qmb", Clips() + "e2.qmb"));
        List(*d)->ShowFolder(Clips());
        QSignalSpy built(List(*d), &CThumbListCtrl::tilesBuilt);
        QVERIFY(built.wait(5000));
        Add(*d, "e2.qmb");
        // Gone between adding and writing, so the write itself has to notice it and name the full
        // path.
        QVERIFY(QFile::remove(Clips() + "e2.qmb"));
        Write(*d, "playButton");
        QCOMPARE(Errors(), QStringList({Clips() + "e2.qmb " + StringText(MessageId::FileMissing)}));
    }

    void AFileThatIsNoSoundBoardFileIsRefusedBeforeAnythingIsWritten() {
        QTemporaryDir drive;
        pickedDrive_ = drive.path();
        auto d = Open();
        // A valid file comes first. The drive staying empty therefore shows that the whole
        // selection is checked before the first copy.
        Add(*d, "a.qmb");
        Add(*d, "broken.qmb"); // one byte, no board file
        Write(*d, "playButton");
        QCOMPARE(Errors().size(), 1);
        // The part before the message's first colon is fixed text. The path follows it, and the
        // reason in brackets is left open.
        QVERIFY2(
            Errors().front().startsWith(StringText(MessageId::UsbNotBoardFile).section(':', 0, 0) +
                                        ": " + Clips() + "broken.qmb ("),
            qPrintable(Errors().front()));
        QVERIFY(QDir(drive.path()).isEmpty());
    }

    // No stick: the picker says so, Refresh lists again at once, and "Write to a folder…" takes
    // a folder through the prompts; the success box says the files are in that folder.
    void WithNoStickThePickerRefreshesAndWritesToAFolder() {
        QTemporaryDir folder;
        // Open decides from this whether to replace the picker, so setting it later would have no
        // effect.
        realPicker_ = true;
        auto d = Open();
        Add(*d, "a.qmb");
        // A failing QVERIFY inside the lambda returns from the lambda only, and a lambda that
        // never ran checks nothing. The flag catches the second case.
        bool acted = false;
        OnPicker([&](CDriveSelectDlg& picker) {
            acted = true;
            QVERIFY(picker.NoDriveLabel()->isVisible());
            QVERIFY(!picker.OkButton()->isEnabled());
            QVERIFY(picker.RefreshButton()->isVisible());
            QVERIFY(picker.FolderButton()->isVisible());
            sticks_ = {"/media/u/G/"};
            QTest::mouseClick(picker.RefreshButton(), Qt::LeftButton);
            QCOMPARE(picker.DriveCombo()->count(), 1);
            QVERIFY(picker.OkButton()->isEnabled());
            sticks_.clear();
            QTest::mouseClick(picker.RefreshButton(), Qt::LeftButton);
            QCOMPARE(picker.DriveCombo()->count(), 0);
            // Queued before the click, because the folder dialog is answered while the click is
            // still being handled.
            prompts_.AnswerNextFileDialog(folder.path());
            QTest::mouseClick(picker.FolderButton(), Qt::LeftButton);
        });
        Write(*d, "nandButton");
        QVERIFY(acted);
        QCOMPARE(prompts_.FileAsks().size(), 1);
        QVERIFY(prompts_.FileAsks().front().folder);
        QCOMPARE(prompts_.Messages().size(), 1);
        QCOMPARE(prompts_.Messages().back().text,
                 StringText(MessageId::BoardWritten) + '\n' +
                     WrittenToFolderMessage(QDir::cleanPath(folder.path())));
        QVERIFY(QFileInfo::exists(folder.filePath("nand1/a.qmb")));

        // A folder cancelled leaves the picker open; Cancel there writes nothing.
        prompts_.Clear();
        OnPicker([&](CDriveSelectDlg& picker) {
            QTest::mouseClick(picker.FolderButton(), Qt::LeftButton); // no answer: cancelled
            QVERIFY(picker.isVisible());
            // Ends the modal loop, which lets the click inside Write return with no write started.
            picker.reject();
        });
        Write(*d, "playButton");
        QVERIFY(prompts_.Messages().isEmpty());
        QVERIFY(!QFileInfo::exists(folder.filePath("usbplay")));
    }

    void TheSuccessBoxOffersEjectWhenTheDiskServiceHasTheDrive() {
        QTemporaryDir drive;
        pickedDrive_ = drive.path();
        ejectable_ = true;
        auto d = Open();
        Add(*d, "a.qmb");
        // The action is offered but not taken unless an answer was queued for it.
        Write(*d, "playButton"); // OK pressed: nothing ejected
        QCOMPARE(prompts_.Messages().size(), 1);
        QCOMPARE(prompts_.Messages().back().action, QString("꺼내기"));
        QVERIFY(ejected_.isEmpty());

        prompts_.AnswerNextAction(true);
        Write(*d, "nandButton");
        QCOMPARE(ejected_, QStringList({drive.path()}));
        // One box for the first write, one for the second, and one for the eject.
        QCOMPARE(prompts_.Messages().size(), 3);
        QCOMPARE(prompts_.Messages().back().text, EjectedMessage());
        QCOMPARE(prompts_.Messages().back().icon, MessageIcon::Information);

        ejectFailure_ = CannotEjectMessage("target is busy").text;
        prompts_.AnswerNextAction(true);
        Write(*d, "playButton");
        // Of the two strings in the failure, the box shows the second alone.
        QCOMPARE(Errors(), QStringList({ejectFailure_}));
    }

    void OpensAtTheFileConvertedLastWithItsTileSelected() {
        // Deliberately another folder, so that reaching clips can only come from lastConverted.
        SetLastFolder(root_.path() + "/c/sizes");
        UsbWriterSession session;
        session.lastConverted = Clips() + "d.qmb";
        auto d = Open(&session);
        auto* tree = Find<CFolderTreeCtrl>(*d, "folderTree");
        QCOMPARE(tree->GetItemPath(tree->currentItem()), Clips().chopped(1));
        QCOMPARE(List(*d)->count(), 6);
        QVERIFY(List(*d)->currentItem());
        QCOMPARE(List(*d)->currentItem()->text(), QString("d.qmb"));
        QCOMPARE(List(*d)->SelectedNames(), QStringList({"d.qmb"}));
        QCOMPARE(List(*d)->selectedPath, Clips() + "d.qmb");
        // No tile was clicked: opening at the file already set the selected path that adding
        // relies on.
        Click(*d, "addButton");
        QCOMPARE(Rows(*d), QStringList({"1 d.qmb"}));

        // A file that is gone leaves the folder of the last run.
        session.lastConverted = Clips() + "gone.qmb";
        session.selection.clear();
        // Set again so that the expected folder does not depend on what the first dialog stored.
        SetLastFolder(root_.path() + "/c/sizes");
        auto again = Open(&session);
        QCOMPARE(again->LastFolder(), root_.path() + "/c/sizes");
    }

    void DoubleClickOrEnterOnATileAddsIt() {
        auto d = Open();
        CThumbListCtrl* list = List(*d);
        QListWidgetItem* b = list->findItems("b.qma", Qt::MatchExactly).front();
        const QPoint at = list->visualItemRect(b).center();
        // A double click begins with an ordinary click. Together they must add the file once, not
        // twice.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(Rows(*d), QStringList({"1 b.qma"}));

        Touch(*d, "a.qmb");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(Rows(*d), QStringList({"1 b.qma", "2 a.qmb"}));
        QVERIFY(d->isVisible()); // Enter did not reach the OK button
        QVERIFY(Errors().isEmpty());
    }

    void SeveralTilesAreAddedTogetherInListOrder() {
        auto d = Open();
        CThumbListCtrl* list = List(*d);
        const auto click = [&](const char* name, Qt::KeyboardModifiers mods) {
            QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).front();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, mods,
                              list->visualItemRect(item).center());
        };
        // Clicked in the order e, a, c but added as a, c, e: the list's order decides, not the
        // order of selecting.
        click("e.qmb", {});
        click("a.qmb", Qt::ControlModifier);
        click("c.qmd", Qt::ControlModifier);
        QCOMPARE(list->SelectedNames().size(), 3);
        Click(*d, "addButton");
        QCOMPARE(Rows(*d), QStringList({"1 a.qmb", "2 c.qmd", "3 e.qmb"}));

        // In front of the selected row, keeping their order.
        click("b.qma", {});
        click("d.qmb", Qt::ShiftModifier);
        // Read from the list instead of written out, because the files between b and d depend on
        // how the list sorts its names.
        const QStringList range = list->SelectedNames();
        QVERIFY(range.size() >= 3);
        QCOMPARE(range.front(), QString("b.qma"));
        QCOMPARE(range.back(), QString("d.qmb"));
        // Row 1 is c.qmd, so the range has to land between a and c.
        ClickRow(*d, 1);
        Click(*d, "addButton");
        QStringList expected{"a.qmb"};
        expected << range << "c.qmd"
                 << "e.qmb";
        QStringList files;
        for (const UsbItem& item : d->Selection()) {
            files << item.fileName;
        }
        QCOMPARE(files, expected);
        QCOMPARE(Rows(*d).back(), QString("%1 e.qmb").arg(expected.size()));

        // More than ten together: none is added.
        const int before = d->Selection().size();
        // Filled up to nine, so one of the next two files would still fit. Adding both would make
        // eleven, and the selection must stay unchanged rather than take the first.
        for (int i = before; i < 9; ++i) {
            Add(*d, "a.qmb");
        }
        click("a.qmb", {});
        click("b.qma", Qt::ControlModifier);
        Click(*d, "addButton");
        QCOMPARE(Errors().back(), StringText(MessageId::TooManyItems));
        QCOMPARE(d->Selection().size(), std::max(before, 9));
    }

    void TheSelectionIsKeptAcrossOpenings() {
        // Declared outside the inner scope because it has to outlive the first dialog and be
        // passed to the second.
        UsbWriterSession session;
        {
            auto d = Open(&session);
            Add(*d, "a.qmb");
            Add(*d, "b.qma");
            Click(*d, "okButton");
        }
        auto d = Open(&session);
        QCOMPARE(Rows(*d), QStringList({"1 a.qmb", "2 b.qma"}));
        QCOMPARE(SizeLabel(*d), QString("TotalSize : 1KB"));
        ClickRow(*d, 0);
        Click(*d, "deleteButton");
        // The session follows the deletion at once, without the dialog being closed.
        QCOMPARE(session.selection.size(), 1);
        QCOMPARE(session.selection.front().fileName, QString("b.qma"));
    }

    void TabGoesThroughTheControlsAsLaidOut() {
        auto d = Open();
        // Keyboard focus is only dependable in an active window, so the Tab presses wait for
        // activation.
        QApplication::setActiveWindow(d.get());
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QCOMPARE(d->focusWidget()->objectName(), QString("folderTree"));
        QStringList order;
        for (int i = 0; i < 8; ++i) {
            // Sent to whichever widget has the focus now. The eighth press comes back to the tree,
            // which shows that the cycle closes.
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            order << d->focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"fileList", "addButton", "selectionList", "deleteButton",
                                     "playButton", "nandButton", "okButton", "folderTree"}));
    }

    // The write held at its first copy's flush: the dialog answers, its bar shows the copy, and
    // Cancel, or closing the dialog, stops the write with the stick as it was.
    void ACancelBeforeTheCommitLeavesTheStickAsItWas() {
        // First round: the Cancel button. Second round: Escape, which asks the dialog to close.
        for (const bool closing : {false, true}) {
            QTemporaryDir drive;
            pickedDrive_ = drive.path();
            const UsbItemResult old = MakeUsbItem(Clips() + "d.qmb");
            // The stick starts with a complete earlier write. On an empty stick, a cancel that
            // damaged existing files would go unnoticed.
            QVERIFY(WriteUsbNand(drive.path(), {old.item}, BoardCodePage::Korean949).outcome);
            // Maps file names to contents, so the later comparison catches changed bytes as well
            // as added or lost files.
            const QMap<QString, QByteArray> before = DriveSnapshot(drive.path() + '/');
            GateSync gate("~cv");
            sync_ = &gate;
            prompts_.Clear();
            auto d = Open();
            // A failing check returns early with the write still blocked. The guard is declared
            // after the dialog and so runs first, freeing the write before the dialog is
            // destroyed; on the normal path its extra permit goes unused.
            const auto release = qScopeGuard([&] { gate.proceed.release(); }); // before d goes
            Add(*d, "a.qmb");
            Add(*d, "d.qmb");
            auto* bar = Find<QProgressBar>(*d, "writeProgress");
            QVERIFY(!bar->isVisible());
            QSignalSpy finished(d.get(), &CUsbWriterDlg::writeFinished);
            QSignalSpy closed(d.get(), &QDialog::finished);

            Click(*d, "nandButton");
            QVERIFY(d->IsWriting());
            // Retries with the event loop running. Acquiring the semaphore would block this
            // thread, and the progress updates could not be delivered.
            QTRY_VERIFY(gate.reached.available() > 0);
            QTRY_VERIFY(bar->value() > 0);
            QVERIFY(bar->isVisible());
            QVERIFY2(bar->text().contains("a.qmb"), qPrintable(bar->text()));
            QVERIFY(!Find<QPushButton>(*d, "nandButton")->isEnabled());
            QVERIFY(!Find<QPushButton>(*d, "addButton")->isEnabled());
            if (closing) {
                QTest::keyClick(d.get(), Qt::Key_Escape);
                // The write is still held at the gate, so the dialog cannot have closed yet.
                QVERIFY(d->isVisible()); // until the write has stopped
            } else {
                Click(*d, "cancelButton");
            }
            // The cancel request was made while the write was held, so it is seen as soon as the
            // write moves on.
            gate.proceed.release();
            QVERIFY(finished.wait(30000));
            QCOMPARE(prompts_.Messages().size(), 1);
            QCOMPARE(prompts_.Messages().back().text, StringText(MessageId::UsbWriteCancelled));
            QCOMPARE(DriveSnapshot(drive.path() + '/'), before);
            // Escape closes the dialog once the write has stopped; the Cancel button ends the
            // write and leaves the dialog open.
            QCOMPARE(closed.size(), closing ? 1 : 0);
            QVERIFY(!bar->isVisible());
            QVERIFY(Find<QPushButton>(*d, "nandButton")->isEnabled());
            // The gate dies at the end of this round, and the next Open must not pick up its
            // address.
            sync_ = nullptr;
        }
    }

    // Past the commit point Cancel is off and closing waits: the write finishes.
    void AWriteFinishesOnceItsCommitHasBegun() {
        QTemporaryDir drive;
        pickedDrive_ = drive.path();
        // Matches a later file than the gate of the cancel test: by the time this one is flushed,
        // the write can no longer be cancelled.
        GateSync gate("~cvjrnl");
        sync_ = &gate;
        auto d = Open();
        const auto release = qScopeGuard([&] { gate.proceed.release(); }); // before d goes
        Add(*d, "a.qmb");
        QSignalSpy finished(d.get(), &CUsbWriterDlg::writeFinished);
        Click(*d, "playButton");
        QTRY_VERIFY(gate.reached.available() > 0);
        // Retried because the button is switched off by an event from the write, which may arrive
        // after the gate was reached.
        QTRY_VERIFY(!Find<QPushButton>(*d, "cancelButton")->isEnabled());
        QCOMPARE(Find<QProgressBar>(*d, "writeProgress")->text(),
                 StringText(MessageId::UsbMakingSafe));
        // The wish to close is remembered: the write still completes, and the dialog is hidden by
        // the end.
        QTest::keyClick(d.get(), Qt::Key_Escape);
        gate.proceed.release();
        QVERIFY(finished.wait(30000));
        QVERIFY(prompts_.Messages().back().text.startsWith(StringText(MessageId::PlayWritten)));
        QVERIFY(QFileInfo::exists(drive.filePath("usbplay/a.qmb")));
        QVERIFY(!d->isVisible());
    }

    void WritingAnEmptySelectionShowsText110() {
        QTemporaryDir drive;
        // A drive is available, so the refusal comes from the empty selection and not from a
        // cancelled picker.
        pickedDrive_ = drive.path();
        auto d = Open();
        Write(*d, "nandButton");
        Write(*d, "playButton");
        QCOMPARE(Errors(), QStringList({StringText(MessageId::NoFilesListed),
                                        StringText(MessageId::NoFilesListed)}));
        QVERIFY(QDir(drive.path()).isEmpty());
    }

    void SwitchingFoldersInTheTreeWhileBuilding() {
        // Declared before the dialog, so it is destroyed after it and the list never holds a gate
        // that is gone.
        TileGate gate;
        auto d = Open();
        CThumbListCtrl* list = List(*d);
        // Closed only now, because Open waits for the tiles of clips and would time out behind a
        // closed gate.
        gate.Hold();
        list->SetTileGate(&gate);
        ChooseFolder(*d, "big");
        QCOMPARE(list->CurrentFolder(), root_.path() + "/c/big/");
        // Three tiles pass and the worker stops at the gate with the fourth.
        gate.Let(3);
        QVERIFY(gate.WaitForWorker(kGateTimeout));
        QTRY_COMPARE(list->count(), 3);
        QVERIFY(list->IsWorkerRunning()); // the first tiles of big are listed, the rest to come

        QSignalSpy built(list, &CThumbListCtrl::tilesBuilt);
        ChooseFolder(*d, "clips");
        QCOMPARE(list->CurrentFolder(), Clips());
        gate.Open();
        QVERIFY(built.wait(5000));
        // One signal, from clips: the abandoned build of big does not report itself as finished.
        QCOMPARE(built.count(), 1);
        QCOMPARE(list->count(), 6);
        QVERIFY(list->findItems("m0.qmb", Qt::MatchExactly).isEmpty());
        // Three let through plus the one that waited, then the six of clips: ten arrivals.
        QCOMPARE(gate.Arrivals(), 4 + 6); // big's worker stopped at its fourth tile
    }

    void ClosingDuringABuildReturns() {
        for (bool escape : {false, true}) {
            // Choosing big in the first round stored it as the last folder, so the second round
            // needs clips put back.
            SetLastFolder(Clips());
            TileGate gate;
            auto d = Open();
            gate.Hold();
            List(*d)->SetTileGate(&gate);
            ChooseFolder(*d, "big");
            // Two tiles pass and the third waits, so the dialog is closed while the worker is
            // blocked.
            gate.Let(2);
            QVERIFY(gate.WaitForWorker(kGateTimeout));
            QVERIFY(List(*d)->IsWorkerRunning());
            if (escape) {
                QTest::keyClick(d.get(), Qt::Key_Escape);
            } else {
                Click(*d, "okButton");
            }
            QVERIFY(!d->isVisible());
            // Closing has to wake and end the waiting worker; the gate is never opened by the
            // test.
            QVERIFY(!List(*d)->IsWorkerRunning());
            QCOMPARE(gate.Arrivals(), 3); // stopped where it waited
        }
        QVERIFY(prompts_.Messages().isEmpty());
    }

    void DrivePickerOffersTheListedRootsFirstChosen() {
        // The picker takes a function and not a list, so it can ask again later.
        CDriveSelectDlg none([] { return QStringList(); });
        QCOMPARE(none.windowTitle(), QString("이동식 드라이브(FAT32)"));
        QCOMPARE(none.DriveCombo()->count(), 0);
        QVERIFY(none.SelectedDrive().isEmpty());
        none.show();
        QCOMPARE(none.NoDriveLabel()->text(), QString("FAT32 이동식 드라이브가 없습니다"));
        QVERIFY(none.NoDriveLabel()->isVisible());
        // With nothing listed there is no current entry, and OK stays off so that an empty root
        // cannot be accepted.
        QCOMPARE(none.DriveCombo()->currentIndex(), -1);
        QVERIFY(!none.OkButton()->isEnabled());

        CDriveSelectDlg two([] { return QStringList({"/media/u/F/", "/media/u/H/"}); });
        two.show();
        QCOMPARE(two.DriveCombo()->count(), 2);
        QCOMPARE(two.DriveCombo()->currentIndex(), 0);
        QCOMPARE(two.SelectedDrive(), QString("/media/u/F/"));
        two.DriveCombo()->setFocus();
        QTest::keyClick(two.DriveCombo(), Qt::Key_Down);
        QCOMPARE(two.SelectedDrive(), QString("/media/u/H/"));
    }

    void DrivePickerShowsASticksComingAndGoingWithinTwoSeconds() {
        QStringList mounted;
        int listings = 0;
        // Counts its calls, which lets the test wait for a fresh listing instead of for a fixed
        // time.
        CDriveSelectDlg picker([&] {
            ++listings;
            return mounted;
        });
        picker.show();
        QVERIFY(!picker.OkButton()->isEnabled());
        // The drives are listed again at least every two seconds...
        const auto* relist = picker.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(relist && relist->isActive());
        QVERIFY(relist->interval() <= 2000);
        // ...and each listing shows what is mounted at once.
        const auto relisted = [&](const QStringList& now) {
            mounted = now;
            const int before = listings;
            // Waits for a listing that started after the change. The default limit of five seconds
            // leaves room for an interval of up to two.
            return QTest::qWaitFor([&] { return listings > before; });
        };

        QVERIFY(relisted({"/media/u/G/"}));
        QCOMPARE(picker.DriveCombo()->count(), 1);
        QVERIFY(picker.OkButton()->isEnabled());
        QVERIFY(!picker.NoDriveLabel()->isVisible());
        QCOMPARE(picker.SelectedDrive(), QString("/media/u/G/"));

        // A second stick leaves the chosen one chosen.
        QVERIFY(relisted({"/media/u/A/", "/media/u/G/"}));
        QCOMPARE(picker.DriveCombo()->count(), 2);
        QCOMPARE(picker.SelectedDrive(), QString("/media/u/G/"));
        QCOMPARE(picker.DriveCombo()->currentText(), QString("/media/u/G/"));

        // Removing the last stick must also clear the choice, or OK would lead to a drive that is
        // no longer there.
        QVERIFY(relisted({}));
        QCOMPARE(picker.DriveCombo()->count(), 0);
        QVERIFY(!picker.OkButton()->isEnabled());
        QVERIFY(picker.NoDriveLabel()->isVisible());
        QVERIFY(picker.SelectedDrive().isEmpty());
    }
};

// Creates the application object and runs the slots. The moc output is included below it because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(UsbWriterDlgTest)
#include "usbwriterdlg_test.moc"
