/*
 * Drives the converter window with simulated clicks, keys and drops, and checks its fields,
 * messages, stored settings and the files it writes. Each test builds its own DialogHarness,
 * queues the answers for the scripted prompts before the act that asks for them, and finds widgets
 * by object name. The settings live in one temporary folder and are emptied before each test.
 * Tests that act during a load or job hold it at a gated ffmpeg or a semaphore and act from a
 * timer or a posted call, because the click on Convert returns only when the job is over.
 */
#include "dialogharness.h"
#include "stagegate.h"

#include "engine/media/sourceload.h"
#include "engine/picture/picture.h"
#include "engine/picture/plainbmp.h"
#include "texts/dialogsettings.h"
#include "texts/stringtable.h"
#include "ui/boardpreviewrunner.h"
#include "ui/boardviewdlg.h"
#include "ui/boardviewlauncher.h"
#include "ui/convertjobcontroller.h"
#include "ui/croppreviewwnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>

#include <algorithm>
#include <atomic>
#include <memory>

#include <sys/stat.h>

// Takes the URLs the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The URLs in the order they were opened, for a test to compare.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it has to stay a slot
    // called Open with one QUrl argument.
    void Open(const QUrl& url) { urls << url; }
};

namespace {

// Puts a value into the temporary settings. The tests call it before the window is opened, as the
// window takes its starting values from there.
void Store(const char* key, const QVariant& value) {
    OpenClipvaneSettings()->setValue(QLatin1String(key), value);
}

// Reads a value back from freshly opened settings. The tests mostly call it after h.Close(), since
// closing is what saves the window's fields; a key that isn't there gives an invalid QVariant.
QVariant Stored(const char* key) {
    return OpenClipvaneSettings()->value(QLatin1String(key));
}

// A stand-in for the ffmpeg at `real` that runs it only once `gate` exists, so the load or job
// that starts it stays in its tool until the test lets it go.
QString HeldFfmpeg(const QString& folder, const QString& real, const QString& gate) {
    // The script polls for the gate every 10 ms, and once the gate exists later runs pass at once.
    // exec keeps the real tool under the script's process id, a direct child of this program, so
    // RunningChildren() counts it both while it waits and while it works. The single quotes let
    // the paths hold blanks.
    const QString path = QDir(folder).filePath(QStringLiteral("held-ffmpeg"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) ||
        script.write(QStringLiteral("#!/bin/sh\nuntil [ -e '%1' ]; do sleep 0.01; done\n"
                                    "exec '%2' \"$@\"\n")
                         .arg(gate, real)
                         .toUtf8()) < 0) {
        qFatal("cannot write %s", qPrintable(path));
    }
    // The script is started as a program, so its owner needs the execute bit.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// The child processes of this test program now running.
int RunningChildren() {
    // Looks through /proc for processes whose parent is this program. A process may end between
    // the listing and the open, so an entry whose stat can't be read is passed over. Only direct
    // children count: the sleep that a held script runs has the script as its parent.
    int count = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QList<QByteArray> fields = stat.readAll().split(' ');
        // pid (comm) state ppid: the name may hold blanks, so count from the closing bracket.
        const QByteArray all = fields.join(' ');
        // For `812 (my tool) S 700 ...` the last bracket ends the name and close + 2 skips it and
        // the blank after it, leaving `S 700 ...`: the state is rest[0] and the parent rest[1].
        // The last bracket is taken because the name may hold brackets too.
        const qsizetype close = all.lastIndexOf(')');
        const QList<QByteArray> rest = all.mid(close + 2).split(' ');
        // A zombie has already ended and waits only to be reaped, so it isn't counted as running.
        if (rest.size() > 1 && rest[1] == self.toLatin1() && rest[0] != "Z") {
            ++count;
        }
    }
    return count;
}

// Every file below `folder`, relative to it.
QStringList FilesBelow(const QString& folder) {
    // Sorted, because QDirIterator promises no order. A folder that doesn't exist gives an empty
    // list, the same as one without files.
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() once and init()
// before each test or data row. A slot ending in _data fills the table for the test of the same
// name. The helpers at the end are under plain private so that they aren't run as tests.
class ConvertDlgTest : public QObject {
    Q_OBJECT

private:
    // A member, so the folder behind the settings stays until the last test is done.
    QTemporaryDir settingsFolder_;

private slots:
    // Has to come before any settings are opened, so that the tests don't read or change the
    // user's own.
    void initTestCase() { UseTemporarySettings(settingsFolder_); }
    // Without this, the values one test's window saves on closing would be the next test's
    // starting values.
    void init() { OpenClipvaneSettings()->clear(); }

    // --- settings ---

    void comesUpWithTheDefaultsAndSavesThem() {
        // The settings are empty here, so the fields show the built-in defaults: 8 modules of 16
        // pixels make a board 128 wide, 4 of 16 make it 64 high. Closing then writes these
        // defaults out, which the checks after h.Close() read back.
        DialogHarness h;
        h.Open();
        QCOMPARE(h.Text("modulesAcrossEdit"), QStringLiteral("8"));
        QCOMPARE(h.Text("modulesDownEdit"), QStringLiteral("4"));
        QCOMPARE(h.Text("moduleWidthEdit"), QStringLiteral("16"));
        QCOMPARE(h.Text("moduleHeightEdit"), QStringLiteral("16"));
        QCOMPARE(h.Find<QLabel>("boardWidthText")->text(), QStringLiteral("128"));
        QCOMPARE(h.Find<QLabel>("boardHeightText")->text(), QStringLiteral("64"));
        QCOMPARE(h.Find<QComboBox>("fpsCombo")->currentText(), QStringLiteral("30"));
        QVERIFY(h.Find<QRadioButton>("qmbRadio")->isChecked());
        QCOMPARE(h.Find<QLabel>("statusText")->text(), QStringLiteral("Ready"));
        QVERIFY(!h.Find<QProgressBar>("progressBar")->isVisible());
        QVERIFY(h.prompts.Messages().isEmpty());
        h.Close();
        QCOMPARE(Stored("GLBSET/SCRW").toInt(), 8);
        QCOMPARE(Stored("GLBSET/FPS").toInt(), 30);
        QCOMPARE(Stored("GLBSET/MODW").toInt(), 16);
        QCOMPARE(Stored("GLBSET/SAVE").toString(), DefaultSettingsFolder());
    }

    void storedValuesComeBackAndAreSavedUnchanged() {
        // Out-of-range values are stored on purpose. A module width of 0 is replaced by 16 and
        // saved as 16, while a module count of 0 is shown and saved as it stands. The board is
        // therefore 12 x 16 = 192 wide and 0 x 8 = 0 high.
        Store("GLBSET/SCRW", 12);
        Store("GLBSET/SCRH", 0);
        Store("GLBSET/FPS", 25);
        Store("GLBSET/MODW", 0);
        Store("GLBSET/MODH", 8);
        Store("GLBSET/MOVMODE", 3);
        Store("GLBSET/IMGMODE", 1);
        Store("GLBSET/FILTER", 40);
        Store("GLBSET/FILTERFLAG", 1);
        Store("GLBSET/LOAD", "/clips");
        Store("GLBSET/SAVE", "/boards");
        DialogHarness h;
        h.Open();
        QCOMPARE(h.Text("modulesAcrossEdit"), QStringLiteral("12"));
        QCOMPARE(h.Text("modulesDownEdit"), QStringLiteral("0")); // below the spin's range
        QCOMPARE(h.Text("moduleWidthEdit"), QStringLiteral("16"));
        QCOMPARE(h.Text("moduleHeightEdit"), QStringLiteral("8"));
        QCOMPARE(h.Find<QLabel>("boardWidthText")->text(), QStringLiteral("192"));
        QCOMPARE(h.Find<QLabel>("boardHeightText")->text(), QStringLiteral("0"));
        QCOMPARE(h.Text("filterLevelEdit"), QStringLiteral("40"));
        QVERIFY(h.Find<QCheckBox>("filterCheck")->isChecked());
        QCOMPARE(h.Find<QComboBox>("fpsCombo")->currentText(), QStringLiteral("25"));
        // A stored movie format of 3 matches none of the three radios, so none is checked; the 3
        // is still there after the window closes.
        for (const char* radio : {"qmbRadio", "qmaRadio", "qmdRadio"}) {
            QVERIFY2(!h.Find<QRadioButton>(radio)->isChecked(), radio);
        }
        QVERIFY(h.Find<QRadioButton>("qibRadio")->isChecked());
        QVERIFY(h.prompts.Messages().isEmpty());
        h.Close();
        QCOMPARE(Stored("GLBSET/FPS").toInt(), 25); // not changed until an entry is picked
        QCOMPARE(Stored("GLBSET/MODW").toInt(), 16);
        QCOMPARE(Stored("GLBSET/SCRH").toInt(), 0);
        QCOMPARE(Stored("GLBSET/MOVMODE").toInt(), 3);
        QCOMPARE(Stored("GLBSET/FILTER").toInt(), 40);
        QCOMPARE(Stored("GLBSET/LOAD").toString(), QStringLiteral("/clips"));
        QCOMPARE(Stored("GLBSET/SAVE").toString(), QStringLiteral("/boards"));
    }

    // A rate that isn't in the list shows the next lower entry: 27 gives 25, and 60, above the
    // highest, gives 50. For 5 there is no entry at or below it, and 50 is shown.
    void storedFrameRateSelectsTheNearestEntryBelow_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("25") << 25 << "25";
        QTest::newRow("27") << 27 << "25";
        QTest::newRow("60") << 60 << "50";
        QTest::newRow("16") << 16 << "16";
        QTest::newRow("below 10") << 5 << "50";
    }
    void storedFrameRateSelectsTheNearestEntryBelow() {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        Store("GLBSET/FPS", stored);
        DialogHarness h;
        h.Open();
        QCOMPARE(h.Find<QComboBox>("fpsCombo")->currentText(), shown);
    }

    // The list runs from high to low, so Down picks the next lower rate. Picking an entry is what
    // changes the stored rate: 24 was there before, and 16 is saved on closing.
    void pickingAFrameRateChangesIt() {
        Store("GLBSET/FPS", 24);
        DialogHarness h;
        h.Open();
        QComboBox* combo = h.Find<QComboBox>("fpsCombo");
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down); // "24" to "16"
        QCOMPARE(combo->currentText(), QStringLiteral("16"));
        h.Close();
        QCOMPARE(Stored("GLBSET/FPS").toInt(), 16);
    }

    // --- values and their checks ---

    void moduleCountsAndSizesAreCheckedAndCapped_data() {
        // `edit` is the field, `typed` what is committed in it and `shown` what it holds
        // afterwards. `boardText` and `boardValue` are the size label that depends on the field
        // and its expected text, which shows whether the commit took effect.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<QString>("boardText");
        QTest::addColumn<QString>("boardValue");
        // The count is cut to 1024 in spite of the message, and the board follows it: 1024 x 16 =
        // 16384.
        QTest::newRow("across 2000 is reported, then capped")
            << "modulesAcrossEdit"
            << "2000"
            << "1024"
            << "가로 모듈 수: 1에서 1024 사이의 정수를 입력하십시오."
            << "boardWidthText"
            << "16384";
        // The rejected 0 stays in the field for the operator to mend, while the board keeps the
        // width from the last good count, 8 x 16 = 128.
        QTest::newRow("across 0 fails its check and changes nothing")
            << "modulesAcrossEdit"
            << "0"
            << "0"
            << "가로 모듈 수: 1에서 1024 사이의 정수를 입력하십시오."
            << "boardWidthText"
            << "128";
        QTest::newRow("down 0 fails its check")
            << "modulesDownEdit"
            << "0"
            << "0"
            << "세로 모듈 수: 1에서 1024 사이의 정수를 입력하십시오."
            << "boardHeightText"
            << "64";
        QTest::newRow("width empty names the field")
            << "moduleWidthEdit"
            << ""
            << ""
            << "모듈 가로 픽셀 수: 1에서 64 사이의 정수를 입력하십시오."
            << "boardWidthText"
            << "128";
        // A module size above its maximum is cut without a message, unlike a module count: 8 x 64
        // = 512.
        QTest::newRow("width 100 becomes 64 silently") << "moduleWidthEdit"
                                                       << "100"
                                                       << "64"
                                                       << ""
                                                       << "boardWidthText"
                                                       << "512";
        // An accepted size that is no multiple of 8 is used as it is: 4 x 7 = 28.
        QTest::newRow("height 7") << "moduleHeightEdit"
                                  << "7"
                                  << "7"
                                  << ""
                                  << "boardHeightText"
                                  << "28";
    }
    void moduleCountsAndSizesAreCheckedAndCapped() {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(QString, boardText);
        QFETCH(QString, boardValue);
        DialogHarness h;
        h.Open();
        // Kept in a variable because constData() points into it and is used several times below.
        const QByteArray name = edit.toLatin1();
        h.Type(name.constData(), typed);
        QCOMPARE(h.Text(name.constData()), shown);
        QCOMPARE(h.Find<QLabel>(boardText.toLatin1().constData())->text(), boardValue);
        if (message.isEmpty()) {
            QVERIFY(h.prompts.Messages().isEmpty());
        } else {
            QCOMPARE(h.prompts.Messages().size(), 1);
            QCOMPARE(h.prompts.Messages()[0].text, message);
            QCOMPARE(h.prompts.Messages()[0].caption, QStringLiteral("Clipvane"));
            // The message hands the focus back to the field it is about, so the operator can type
            // the new value straight away.
            QCOMPARE(h.dialog->focusWidget(), h.Find<QWidget>(name.constData()));
        }
        // Only a value that stays out of its range marks the field.
        QCOMPARE(h.Find<QLineEdit>(name.constData())->property("invalid").toBool(),
                 !message.isEmpty() && shown == typed);
    }

    // Typing is never interrupted: the check comes when the field is committed, and an
    // invalid field keeps the focus until it is mended.
    void fieldsAreCheckedWhenCommittedNotWhileTyped() {
        // Erasing the only digit leaves the field empty, an invalid value, yet no message comes
        // before Tab commits it. Typing 12 and Return then clears the mark without a second
        // message, and the board becomes 12 x 16 = 192 wide. Until then it keeps the 128 of the
        // last good value.
        DialogHarness h;
        h.Open();
        QLineEdit* across = h.Find<QLineEdit>("modulesAcrossEdit");
        across->setFocus();
        across->end(false);
        QTest::keyClick(across, Qt::Key_Backspace);
        QVERIFY(h.prompts.Messages().isEmpty());
        QCOMPARE(across->text(), QString());
        QTest::keyClick(across, Qt::Key_Tab); // the focus leaving commits
        QCOMPARE(h.prompts.Messages().size(), 1);
        QCOMPARE(h.prompts.Messages()[0].text,
                 QStringLiteral("가로 모듈 수: 1에서 1024 사이의 정수를 입력하십시오."));
        QCOMPARE(h.dialog->focusWidget(), across);
        QVERIFY(across->property("invalid").toBool());
        QCOMPARE(h.Find<QLabel>("boardWidthText")->text(), QStringLiteral("128"));
        QTest::keyClicks(across, "12");
        QTest::keyClick(across, Qt::Key_Return);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QVERIFY(!across->property("invalid").toBool());
        QCOMPARE(h.Find<QLabel>("boardWidthText")->text(), QStringLiteral("192"));
    }

    // Closing takes the focus from a field being typed in: that is no commit.
    void closingWithAFieldBeingTypedCommitsNothing() {
        // The 0 would be rejected with a message if leaving the field counted as a commit. No
        // message and a saved count of 8 show that closing dropped the typed text.
        DialogHarness h;
        h.Open();
        QLineEdit* across = h.Find<QLineEdit>("modulesAcrossEdit");
        across->setFocus();
        across->selectAll();
        QTest::keyClicks(across, "0");
        h.Close();
        QVERIFY(h.prompts.Messages().isEmpty());
        QCOMPARE(Stored("GLBSET/SCRW").toInt(), 8);
    }

    // Convert checks the fields first, then that a source is loaded, and says which.
    void convertNamesTheInvalidFieldOrTheMissingSource() {
        // The 0 is typed but not committed when Convert is clicked. Only the last message is
        // compared, as the test doesn't fix how many come before it. With the field mended, the
        // same click gets as far as the missing source, opens no file dialog and moves the focus
        // to the File button.
        DialogHarness h;
        h.Open();
        QLineEdit* level = h.Find<QLineEdit>("moduleHeightEdit");
        level->setFocus();
        level->selectAll();
        QTest::keyClicks(level, "0");
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QVERIFY(!h.prompts.Messages().isEmpty());
        QCOMPARE(h.prompts.Messages().last().text,
                 QStringLiteral("모듈 세로 픽셀 수: 1에서 64 사이의 정수를 입력하십시오."));
        QCOMPARE(h.dialog->focusWidget(), level);
        h.Type("moduleHeightEdit", "16");
        h.prompts.Clear();
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QVERIFY(h.prompts.Messages()[0].text.startsWith(QStringLiteral("불러온 소스가 없습니다.")));
        QVERIFY(h.prompts.FileAsks().isEmpty());
        QCOMPARE(h.dialog->focusWidget(), h.Find<QWidget>("fileButton"));
    }

    // A click near the top edge of the spin steps up, one near its bottom edge steps down, and the
    // Up key in the edit does the same as the upper half. From 8 a click and a key give 9 and 10;
    // at 64, the highest module width, a step up changes nothing.
    void spinStepsItsEditWithinTheRange() {
        DialogHarness h;
        h.Open();
        QWidget* spin = h.Find<QWidget>("modulesAcrossSpin");
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
        QCOMPARE(h.Text("modulesAcrossEdit"), QStringLiteral("9"));
        QCOMPARE(h.Find<QLabel>("boardWidthText")->text(), QStringLiteral("144"));
        QTest::keyClick(h.Find<QLineEdit>("modulesAcrossEdit"), Qt::Key_Up);
        QCOMPARE(h.Text("modulesAcrossEdit"), QStringLiteral("10"));
        h.Type("moduleWidthEdit", "64");
        QWidget* widthSpin = h.Find<QWidget>("moduleWidthSpin");
        QTest::mouseClick(widthSpin, Qt::LeftButton, {}, QPoint(widthSpin->width() / 2, 2));
        QCOMPARE(h.Text("moduleWidthEdit"), QStringLiteral("64"));
        QTest::mouseClick(widthSpin, Qt::LeftButton, {},
                          QPoint(widthSpin->width() / 2, widthSpin->height() - 2));
        QCOMPARE(h.Text("moduleWidthEdit"), QStringLiteral("63"));
    }

    // Crop edits against a 320 x 180 preview; the starting crop arrives from the preview.
    void cropEditsKeepTheRectangleInThePreview_data() {
        // A position beyond the preview goes to 0, but one on its edge is kept and leaves a size
        // of 0. Otherwise a position keeps its value and cuts the size: x = 300 leaves 320 - 300 =
        // 20 of the width. A size is first cut to the preview and then pushes the position back: a
        // width of 250 at x = 100 moves x to 320 - 250 = 70.
        QTest::addColumn<QRect>("start");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QRect>("result");
        QTest::newRow("x past the width goes to 0") << QRect(10, 0, 100, 50) << "cropXEdit"
                                                    << "400" << QRect(0, 0, 100, 50);
        QTest::newRow("x cuts the width") << QRect(0, 0, 100, 50) << "cropXEdit"
                                          << "300" << QRect(300, 0, 20, 50);
        QTest::newRow("x equal to the width stays") << QRect(0, 0, 100, 50) << "cropXEdit"
                                                    << "320" << QRect(320, 0, 0, 50);
        QTest::newRow("y cuts the height") << QRect(0, 0, 100, 50) << "cropYEdit"
                                           << "170" << QRect(0, 170, 100, 10);
        QTest::newRow("width past the preview ends at its right edge")
            << QRect(100, 0, 50, 50) << "cropWEdit"
            << "400" << QRect(0, 0, 320, 50);
        QTest::newRow("width moves x left") << QRect(100, 0, 50, 50) << "cropWEdit"
                                            << "250" << QRect(70, 0, 250, 50);
        QTest::newRow("height past the preview") << QRect(0, 50, 50, 50) << "cropHEdit"
                                                 << "200" << QRect(0, 0, 50, 180);
    }
    void cropEditsKeepTheRectangleInThePreview() {
        QFETCH(QRect, start);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QRect, result);
        DialogHarness h;
        // The preview size is set by hand instead of loading a source; the crop edits are held
        // within it.
        h.media.previewWidth = 320;
        h.media.previewHeight = 180;
        h.Open();
        // Sent as the preview would send it, so the fields start from `start`. The width check
        // after it makes sure that it arrived before the edit is typed.
        emit h.Find<CCropPreviewWnd>("preview")->cropChanged(start);
        QCOMPARE(h.Text("cropWEdit"), QString::number(start.width()));
        h.Type(edit.toLatin1().constData(), typed);
        const QRect shown(h.Text("cropXEdit").toInt(), h.Text("cropYEdit").toInt(),
                          h.Text("cropWEdit").toInt(), h.Text("cropHEdit").toInt());
        QCOMPARE(shown, result);
        QVERIFY(h.prompts.Messages().isEmpty());
    }

    // Typing at a person's pace while the preview plays (every frame reports the crop): each
    // key lands, BackSpace included, and the committed value is taken.
    void fieldsTakeTypingAtAPersonsPaceWhileThePreviewPlays_data() {
        // The source decides which fields can be typed in: the filter level is shown for a still,
        // the other fields of the table for a movie.
        QTest::addColumn<QString>("source"); // "movie" or "still"
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label"); // a label the commit changes; empty: none
        QTest::addColumn<QString>("labelText");
        struct Row {
            const char *name, *source, *field, *typed, *label, *labelText;
        };
        // The labels follow from the defaults of 8 x 4 modules of 16 x 16: 4 x 16 = 64, 12 x 16 =
        // 192, 8 x 8 = 64 and 4 x 32 = 128. The crop and filter fields have no label of their own
        // to check.
        const Row rows[] = {
            {"across", "movie", "modulesAcrossEdit", "4", "boardWidthText", "64"},
            {"down", "movie", "modulesDownEdit", "12", "boardHeightText", "192"},
            {"module width", "movie", "moduleWidthEdit", "8", "boardWidthText", "64"},
            {"module height", "movie", "moduleHeightEdit", "32", "boardHeightText", "128"},
            {"crop x", "movie", "cropXEdit", "10", "", ""},
            {"crop y", "movie", "cropYEdit", "20", "", ""},
            {"crop width", "movie", "cropWEdit", "100", "", ""},
            {"crop height", "movie", "cropHEdit", "90", "", ""},
            {"filter level", "still", "filterLevelEdit", "55", "", ""},
        };
        for (const Row& r : rows) {
            QTest::newRow(r.name) << r.source << r.field << r.typed << r.label << r.labelText;
        }
    }
    void fieldsTakeTypingAtAPersonsPaceWhileThePreviewPlays() {
        QFETCH(QString, source);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(QString, labelText);
        DialogHarness h;
        h.Open();
        h.Load(source == QLatin1String("still") ? h.MakeStill() : h.MakeMovie());
        QVERIFY(h.prompts.Messages().isEmpty());
        // The preview reports its crop with each frame it shows, so the number of reports serves
        // as a frame counter. Two of them prove that it plays before the typing starts.
        QSignalSpy reports(h.Find<CCropPreviewWnd>("preview"), &CCropPreviewWnd::cropChanged);
        QTRY_VERIFY(reports.size() >= 2); // playing
        const QByteArray name = field.toLatin1();
        QLineEdit* edit = h.Find<QLineEdit>(name.constData());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // An extra 7 is typed and taken back, so Backspace is tested with the digits: `4` is
        // entered as `47` and then erased to `4`. The 150 ms between keys lets frames arrive in
        // between; a report that rewrote the field would lose a key.
        QTest::keyClicks(edit, typed + u'7', Qt::NoModifier, 150);
        QTest::keyClick(edit, Qt::Key_Backspace, Qt::NoModifier, 150);
        const int reportsWhileTyping = reports.size();
        QTest::qWait(150);
        QTRY_VERIFY(reports.size() > reportsWhileTyping + 1); // frames went on meanwhile
        QCOMPARE(edit->text(), typed);
        // Tab commits the field. The value is compared right after that and again after at least
        // two more reports, as a later report could still put the old crop back.
        QTest::keyClick(edit, Qt::Key_Tab, Qt::NoModifier, 150);
        QCOMPARE(h.Text(name.constData()), typed);
        if (!label.isEmpty()) {
            QCOMPARE(h.Find<QLabel>(label.toLatin1().constData())->text(), labelText);
        }
        // The committed value stands while the frames go on.
        const int afterCommit = reports.size();
        QTRY_VERIFY(reports.size() > afterCommit + 1);
        QCOMPARE(h.Text(name.constData()), typed);
        QVERIFY(h.prompts.Messages().isEmpty());
    }

    // The frame rate list takes its keys at a person's pace too.
    void frameRateTakesTypingWhileThePreviewPlays() {
        // The digits 1 and 6 come 150 ms apart with frames between them and still have to select
        // one entry, 16. The rate saved on closing shows that it was truly picked and not just
        // displayed.
        DialogHarness h;
        h.Open();
        h.Load(h.MakeMovie());
        QSignalSpy reports(h.Find<CCropPreviewWnd>("preview"), &CCropPreviewWnd::cropChanged);
        QTRY_VERIFY(reports.size() >= 2);
        auto* combo = h.Find<QComboBox>("fpsCombo");
        combo->setFocus();
        QTest::keyClicks(combo, QStringLiteral("16"), Qt::NoModifier, 150);
        QTest::keyClick(combo, Qt::Key_Tab, Qt::NoModifier, 150);
        QCOMPARE(combo->currentText(), QStringLiteral("16"));
        h.Close();
        QCOMPARE(Stored("GLBSET/FPS").toInt(), 16);
    }

    // Without a source there is no preview for the crop to lie in, so both the 5 and the 7 fall
    // back to 0.
    void cropEditsBeforeAnySourceCollapse() {
        DialogHarness h;
        h.Open();
        h.Type("cropXEdit", "5");
        QCOMPARE(h.Text("cropXEdit"), QStringLiteral("0"));
        h.Type("cropWEdit", "7");
        QCOMPARE(h.Text("cropWEdit"), QStringLiteral("0"));
    }

    // --- layouts ---

    void busyLayoutShowsTheBarAndLocksTheJob() {
        // Calls the layout switch directly, without a job. The widgets fall into three groups:
        // those hidden behind the progress bar, those still visible but disabled, and those a job
        // doesn't touch. Switching back must bring up the movie formats without the still ones, as
        // no still is loaded.
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        dialog.EnableJobControls(false);
        QVERIFY(h.Find<QProgressBar>("progressBar")->isVisible());
        for (const char* hidden :
             {"statusText", "cropXEdit", "cropHEdit", "movieFormatGroup", "qmbRadio",
              "imageFormatGroup", "qiaRadio", "filterCheck", "filterLevelEdit", "qualityGroup"}) {
            QVERIFY2(!h.Find<QWidget>(hidden)->isVisible(), hidden);
        }
        for (const char* off :
             {"fileButton", "convertButton", "modulesAcrossSpin", "modulesDownSpin",
              "modulesAcrossEdit", "modulesDownEdit", "fpsCombo"}) {
            QVERIFY2(!h.Find<QWidget>(off)->isEnabled(), off);
        }
        for (const char* untouched :
             {"usbButton", "moduleWidthEdit", "moduleWidthSpin", "moduleHeightEdit", "preview"}) {
            QVERIFY2(h.Find<QWidget>(untouched)->isEnabled(), untouched);
        }
        dialog.EnableJobControls(true);
        QVERIFY(!h.Find<QProgressBar>("progressBar")->isVisible());
        QVERIFY(h.Find<QWidget>("fileButton")->isEnabled());
        for (const char* shown : {"statusText", "cropXEdit", "movieFormatGroup", "qmdRadio"}) {
            QVERIFY2(h.Find<QWidget>(shown)->isVisible(), shown);
        }
        QVERIFY(!h.Find<QWidget>("imageFormatGroup")->isVisible());
    }

    // A job that has ended leaves the window its one Text button, which the next job locks.
    void textButtonIsLockedByEveryJob() {
        // All buttons of that name are collected, so a second one made during the load would show
        // in the count. EnableJobControls(false) stands for the next job.
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        h.Load(h.MakeMovie());
        dialog.EnableJobControls(false);
        const auto buttons = dialog.findChildren<QPushButton*>(QStringLiteral("textButton"));
        QCOMPARE(buttons.size(), 1);
        QVERIFY(!buttons.front()->isEnabled());
    }

    void stillPictureShowsTheStillFormatsAndTheFilter() {
        // Stored before the window opens, so the filter is on with a level of 100 when the still
        // is loaded.
        Store("GLBSET/FILTER", 100);
        Store("GLBSET/FILTERFLAG", 1);
        DialogHarness h;
        h.Open();
        h.Load(h.MakeStill());
        QVERIFY(h.prompts.Messages().isEmpty());
        for (const char* shown :
             {"imageFormatGroup", "qiaRadio", "qibRadio", "filterCheck", "filterLevelEdit"}) {
            QVERIFY2(h.Find<QWidget>(shown)->isVisible(), shown);
        }
        QVERIFY(!h.Find<QWidget>("movieFormatGroup")->isVisible());
        QVERIFY(h.Find<QRadioButton>("qiaRadio")->isChecked());
        // The preview shows what the still writers will write: dark pixels turn black.
        auto* preview = h.Find<CCropPreviewWnd>("preview");
        // The preview may place its first picture a little after the load has ended, so the test
        // waits for it before reading pixels.
        QTRY_VERIFY(!preview->ShownFrame().isNull());
        const QImage& frame = preview->ShownFrame();
        int black = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // The comparison adds 1 for each pure black pixel and 0 for any other. The filter
                // has to leave at least one.
                black += frame.pixel(x, y) == qRgb(0, 0, 0);
            }
        }
        QVERIFY(black > 0);
        // The picture is scaled to fit the preview, here by 0.8: 400 x 0.8 = 320 and 300 x 0.8 =
        // 240.
        QCOMPARE(h.Find<QLabel>("infoText")->text(),
                 QStringLiteral("소스 W:400,H:300 x 0.8 샘플 W:320,H:240"));
    }

    void progressCreepsToTheCeilingAndStopsThere() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        auto* bar = h.Find<QProgressBar>("progressBar");
        dialog.EnableJobControls(false);
        // The bar creeps towards the second argument of SetProgress() and must not pass it; the
        // first argument sets the bar at once. The waits of 40 ms give the fast timer many chances
        // to overrun the ceiling of 20.
        dialog.StartProgressCreep(1);
        dialog.SetProgress(0, 20);
        QTRY_COMPARE(bar->value(), 20);
        QTest::qWait(40);
        QCOMPARE(bar->value(), 20);
        dialog.SetProgress(25, 40); // a new milestone: jump, then creep on
        QCOMPARE(bar->value(), 25);
        QTRY_COMPARE(bar->value(), 40);
        // Once the creep is stopped, a new ceiling of 60 has no effect: the bar stays at the 40 it
        // was set to.
        dialog.StopProgressCreep();
        dialog.SetProgress(40, 60);
        QTest::qWait(40);
        QCOMPARE(bar->value(), 40);
    }

    // --- source loading ---

    void loadingAMovieStartsThePreviewWithTheWholeCrop() {
        DialogHarness h;
        // Stored before Open() so that the File dialog starts in this folder, as the request is
        // checked for below.
        Store("GLBSET/LOAD", h.folder.path());
        h.Open();
        const QString movie = h.MakeMovie();
        h.Load(movie);
        QVERIFY(h.prompts.Messages().isEmpty());
        QCOMPARE(h.prompts.FileAsks().size(), 1);
        const FileRequest& asked = h.prompts.FileAsks()[0].request;
        QCOMPARE(asked.title, QStringLiteral("Load Movie"));
        QCOMPARE(asked.folder, h.folder.path());
        QCOMPARE(asked.nameFilters.size(), 8);
        QVERIFY(asked.nameFilters[0].startsWith(QStringLiteral("지원하는 모든 미디어 (*.avi ")));
        // The first filter is taken apart at its blanks and compared word by word. A plain search
        // for a short type such as `*.ts` would be weaker than this, and the closing bracket is
        // removed because it would cling to the last type.
        for (const char* type : {"*.mov", "*.mkv", "*.webm", "*.ts", "*.webp", "*.tiff"}) {
            QVERIFY2(QString(asked.nameFilters[0])
                         .remove(u')')
                         .split(u' ')
                         .contains(QLatin1String(type)),
                     type);
        }
        QCOMPARE(asked.nameFilters[3], QStringLiteral("MPEG Movie (*.mpeg *.mp4)"));
        QCOMPARE(asked.nameFilters[4], QStringLiteral("기타 동영상 (*.mov *.m4v *.mkv *.webm *.ts "
                                                      "*.mts *.m2ts *.flv *.3gp *.ogv)"));
        QCOMPARE(asked.nameFilters.last(), QStringLiteral("모든 파일 (*)"));
        QCOMPARE(h.Find<QLabel>("sourcePathText")->text(), movie);
        // The scale of 0.5 brings 640 x 360 down to 320 x 180, and the crop fields start out
        // covering that whole picture.
        QCOMPARE(h.Find<QLabel>("infoText")->text(),
                 QStringLiteral("소스 W:640,H:360 x 0.5 샘플 W:320,H:180"));
        QCOMPARE(h.media.frameCount, 50);
        QCOMPARE(h.Text("cropWEdit"), QStringLiteral("320"));
        QCOMPARE(h.Text("cropHEdit"), QStringLiteral("180"));
        QVERIFY(h.Find<QWidget>("fileButton")->isEnabled());
        QVERIFY(!h.Find<QProgressBar>("progressBar")->isVisible());
        // The animation plays the frames in turn and reports the crop with each.
        auto* preview = h.Find<CCropPreviewWnd>("preview");
        QSignalSpy reports(preview, &CCropPreviewWnd::cropChanged);
        // Reports keep coming while the animation runs, so three of them show more than the first
        // picture. Each carries the crop, which is still the whole preview.
        QTRY_VERIFY(reports.size() >= 3);
        QCOMPARE(reports.last().at(0).toRect(), QRect(0, 0, 320, 180));
        QVERIFY(preview->PicturePlaced());
        QCOMPARE(preview->PictureRect().Width(), 320);
        h.Close();
        // The folder of the loaded movie is remembered when the window closes, for the next File
        // dialog.
        QCOMPARE(Stored("GLBSET/LOAD").toString(), QFileInfo(movie).path());
    }

    void unsupportedSourceIsReportedAndThePreviewGoesOn() {
        DialogHarness h;
        h.Open();
        h.Load(h.MakeMovie());
        // The name has a movie's extension, so the refusal must come from the content.
        const QString notMedia = h.folder.filePath("notes.mp4");
        QFile f(notMedia);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a movie");
        f.close();
        h.Load(notMedia);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QCOMPARE(h.prompts.Messages()[0].text, StringText(MessageId::UnsupportedFormat));
        QCOMPARE(h.prompts.Messages()[0].caption, QStringLiteral("Clipvane"));
        QCOMPARE(h.prompts.Messages()[0].icon, MessageIcon::Exclamation);
        // The previous source stays loaded: its path, its preview and Convert on it.
        QCOMPARE(h.Find<QLabel>("sourcePathText")->text(), h.folder.filePath("clip.mp4"));
        QCOMPARE(h.dialog->SourcePath(), h.folder.filePath("clip.mp4"));
        QCOMPARE(h.media.previewWidth, 320);
        QCOMPARE(h.dialog->focusWidget(), h.Find<QWidget>("fileButton"));
        QVERIFY(h.Find<QWidget>("fileButton")->isEnabled());
        // The spy is made after the failed load, so the reports it counts come from the earlier
        // movie playing on.
        QSignalSpy reports(h.Find<CCropPreviewWnd>("preview"), &CCropPreviewWnd::cropChanged);
        QTRY_VERIFY(reports.size() >= 2);
    }

    void cancelledOpenChangesNothing() {
        DialogHarness h;
        h.Open();
        // An empty name is how the scripted dialog answers for an operator who cancels. The dialog
        // was asked once, and neither the path nor the buttons change.
        h.Load(QString()); // the operator cancels
        QCOMPARE(h.prompts.FileAsks().size(), 1);
        QVERIFY(h.Find<QLabel>("sourcePathText")->text().isEmpty());
        QVERIFY(h.Find<QWidget>("fileButton")->isEnabled());
    }

    // --- Convert ---

    void convertStopsEarly_data() {
        QTest::addColumn<QString>("source"); // "", "empty" or "movie"
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<int>("message");
        // The numbers are MessageId values, cast back when the message is compared. 43 x 3 = 129
        // is one module more than QMA takes, which the 32 x 4 = 128 of the next test marks as the
        // last allowed count.
        QTest::newRow("loaded source deleted since") << "deleted" << 8 << 4 << 112;
        QTest::newRow("QMA with 129 modules") << "movie" << 43 << 3 << 117;
    }
    void convertStopsEarly() {
        QFETCH(QString, source);
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(int, message);
        DialogHarness h;
        h.Open();
        if (source == QLatin1String("deleted")) {
            h.Load(h.MakeMovie());
            // Deleted after the load, so the window still has a source and it is Convert that
            // finds the file gone.
            QVERIFY(QFile::remove(h.folder.filePath("clip.mp4")));
        } else if (source == QLatin1String("movie")) {
            h.Load(h.MakeMovie());
            QTest::mouseClick(h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        }
        h.Type("modulesAcrossEdit", QString::number(across));
        h.Type("modulesDownEdit", QString::number(down));
        // Drops whatever was said while loading and typing, so the single message counted below is
        // the one from Convert.
        h.prompts.Clear();
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QCOMPARE(h.prompts.Messages()[0].text, StringText(static_cast<MessageId>(message)));
        QCOMPARE(h.prompts.Messages()[0].caption, QStringLiteral("Clipvane Error"));
        QCOMPARE(h.prompts.Messages()[0].icon, MessageIcon::Error);
        // No file dialog was asked for: the refusal comes before the operator has to choose an
        // output.
        QVERIFY(h.prompts.FileAsks().isEmpty());
        QVERIFY(h.Find<QWidget>("convertButton")->isEnabled());
        QVERIFY(!h.Find<QProgressBar>("progressBar")->isVisible());
    }

    void cancellingTheSaveDialogKeepsFolderAndStatus() {
        Store("GLBSET/SAVE", "/boards");
        DialogHarness h;
        h.Open();
        h.Load(h.MakeMovie());
        QTest::mouseClick(h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        h.Type("modulesAcrossEdit", "32"); // 32 x 4 = 128 modules: QMA allows it
        h.prompts.Clear();
        // No answer is queued for the Save dialog, which counts as a cancel. The suggested name is
        // the source's with the format's extension, clip.mp4 to clip.qma, in the stored folder.
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QVERIFY(h.prompts.Messages().isEmpty());
        QCOMPARE(h.prompts.FileAsks().size(), 1);
        const ScriptedPrompts::FileAsk& ask = h.prompts.FileAsks()[0];
        QVERIFY(ask.save);
        QCOMPARE(ask.request.title, QStringLiteral("QMA Save"));
        QCOMPARE(ask.request.fileName, QStringLiteral("clip.qma"));
        QCOMPARE(ask.request.folder, QStringLiteral("/boards"));
        QCOMPARE(ask.request.nameFilters, QStringList{QStringLiteral("QMA Files(*.qma) (*.qma)")});
        QCOMPARE(h.Find<QLabel>("statusText")->text(), QStringLiteral("Ready"));
        QVERIFY(h.Find<QWidget>("convertButton")->isEnabled());
        // After a cancel the stored save folder is still the old one, but the format picked before
        // it, QMA as 1, is saved.
        h.Close();
        QCOMPARE(Stored("GLBSET/SAVE").toString(), QStringLiteral("/boards"));
        QCOMPARE(Stored("GLBSET/MOVMODE").toInt(), 1);
    }

    // The Save dialog's answer gets the console's check: nothing is run, nothing is replaced.
    void theSaveDialogsAnswerMayNotBeTheSourceOrASpecialFile_data() {
        QTest::addColumn<QString>("output"); // "source", "link to source", "fifo", "device"
        QTest::addColumn<int>("message");
        QTest::newRow("the source") << "source" << int(MessageId::OutputIsSource);
        QTest::newRow("a link to the source") << "link to source" << int(MessageId::OutputIsSource);
        QTest::newRow("a FIFO") << "fifo" << int(MessageId::OutputNotRegular);
        QTest::newRow("a link to a device") << "device" << int(MessageId::OutputNotRegular);
    }
    void theSaveDialogsAnswerMayNotBeTheSourceOrASpecialFile() {
        QFETCH(QString, output);
        QFETCH(int, message);
        DialogHarness h;
        h.Open();
        const QString movie = h.MakeMovie();
        // Kept to show at the end that the source wasn't written to.
        const QByteArray movieBytes = TempBytes(movie);
        h.Load(movie);
        // The answer is the movie itself unless a branch below puts a link or a special file in
        // its place. These have the .qmb ending, so the name itself gives no reason to refuse
        // them.
        QString path = movie;
        if (output == QLatin1String("link to source")) {
            path = h.folder.filePath("link.qmb");
            QVERIFY(QFile::link(movie, path));
        } else if (output == QLatin1String("fifo")) {
            path = h.folder.filePath("fifo.qmb");
            // A FIFO is opened only when its other end is, so a job that tried to write it could
            // hang; the check has to go by the kind of file.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (output == QLatin1String("device")) {
            path = h.folder.filePath("device.qmb");
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        }
        h.prompts.Clear();
        h.prompts.AnswerNextFileDialog(path);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QCOMPARE(h.prompts.Messages()[0].text, StringText(static_cast<MessageId>(message)));
        QCOMPARE(h.prompts.Messages()[0].icon, MessageIcon::Error);
        QCOMPARE(TempBytes(movie), movieBytes);
        QCOMPARE(h.Find<QLabel>("statusText")->text(), QStringLiteral("Ready"));
        QVERIFY(h.Find<QWidget>("convertButton")->isEnabled());
    }

    // The Save dialog's name gets the format's extension: added when missing, replacing another
    // board format's; the dialog answers with that name and the job writes it.
    void theOutputGetsTheFormatsExtension_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("magic");
        // An ending of another board format is replaced, and the comparison ignores case: .QIB
        // becomes .qma, while .QMA already fits and keeps its capitals.
        QTest::newRow("qmd chosen as .qmb") << "qmdRadio"
                                            << "clip.qmb"
                                            << "clip.qmd" << QByteArray("QMD1");
        QTest::newRow("qmd without extension") << "qmdRadio"
                                               << "clip"
                                               << "clip.qmd" << QByteArray("QMD1");
        QTest::newRow("qma chosen as .QIB") << "qmaRadio"
                                            << "clip.QIB"
                                            << "clip.qma" << QByteArray("QMA2");
        QTest::newRow("qma in capitals stays") << "qmaRadio"
                                               << "CLIP.QMA"
                                               << "CLIP.QMA" << QByteArray("QMA2");
    }
    void theOutputGetsTheFormatsExtension() {
        QFETCH(QString, radio);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, magic);
        DialogHarness h;
        h.Open();
        h.Load(h.MakeMovie());
        QTest::mouseClick(h.Find<QWidget>(radio.toLatin1().constData()), Qt::LeftButton);
        // A folder of its own, so that the listing below holds just what the job wrote.
        const QString folder = h.folder.filePath("boards");
        QVERIFY(QDir().mkpath(folder));
        h.prompts.Clear();
        h.prompts.AnswerNextFileDialog(folder + u'/' + chosen);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QVERIFY2(h.prompts.Messages().isEmpty(), qPrintable(h.prompts.Messages().value(0).text));
        QCOMPARE(h.prompts.FileAsks().size(), 1);
        // The name the dialog settled on has to be the one written, so the operator sees the
        // file's real name before the job runs.
        QCOMPARE(h.prompts.FileAsks()[0].finalName, folder + u'/' + written);
        const QString thumbnail = QFileInfo(written).completeBaseName() + QStringLiteral(".bmp");
        // Sorted without regard to case because by bytes a capital Q comes before a small b:
        // CLIP.QMA would then precede CLIP.bmp and the fixed order expected here would fail.
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
                 (QStringList{thumbnail, written}));
        // The first four bytes show the format truly written, whatever the name says.
        QCOMPARE(TempBytes(folder + u'/' + written).left(4), magic);
        QVERIFY2(
            h.Find<QLabel>("statusText")->text().startsWith(QStringLiteral("완료: ") + written),
            qPrintable(h.Find<QLabel>("statusText")->text()));
    }

    // The overwrite question names every file the job replaces: the board file and the
    // thumbnail beside it. No keeps both as they were; a picture there that is no thumbnail is
    // not replaced, so not asked about.
    void theOverwriteQuestionNamesTheThumbnailToo_data() {
        // `named` lists the files the question has to name; an empty list means that no question
        // is asked. `replace` is the answer, and is true in the rows without a question because
        // the job then simply runs.
        QTest::addColumn<bool>("boardFile");  // out.qma exists
        QTest::addColumn<QString>("picture"); // out.bmp: "none", "thumbnail" or "other"
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("both, replaced")
            << true << "thumbnail" << true << QStringList{"out.qma", "out.bmp"};
        QTest::newRow("only the thumbnail, kept")
            << false << "thumbnail" << false << QStringList{"out.bmp"};
        QTest::newRow("only the board file, kept")
            << true << "none" << false << QStringList{"out.qma"};
        QTest::newRow("a picture that is no thumbnail")
            << false << "other" << true << QStringList{};
        QTest::newRow("neither") << false << "none" << true << QStringList{};
    }
    void theOverwriteQuestionNamesTheThumbnailToo() {
        QFETCH(bool, boardFile);
        QFETCH(QString, picture);
        QFETCH(bool, replace);
        QFETCH(QStringList, named);
        DialogHarness h;
        h.Open();
        h.Load(h.MakeMovie());
        QTest::mouseClick(h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        const QString folder = h.folder.filePath("boards");
        QVERIFY(QDir().mkpath(folder));
        const QString board = folder + QStringLiteral("/out.qma");
        const QString bmp = folder + QStringLiteral("/out.bmp");
        const QByteArray earlier("not written by this job");
        // The file goes out of scope with this block, which closes it and puts the bytes on disk
        // before they are read back below.
        if (boardFile) {
            QFile f(board);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        if (picture == QLatin1String("thumbnail")) {
            // A picture of 32 x 16 counts as an earlier thumbnail and may be replaced. The 640 x
            // 480 one below doesn't, so it must come through unchanged even though the job runs.
            QImage frame(32, 16, QImage::Format_RGB888);
            frame.fill(Qt::darkCyan);
            QVERIFY(frame.save(bmp, "BMP"));
        } else if (picture == QLatin1String("other")) {
            QImage big(640, 480, QImage::Format_RGB888);
            big.fill(Qt::darkRed);
            QVERIFY(big.save(bmp, "BMP"));
        }
        // TempBytes() gives a marker text for a missing file, so the comparisons after the job
        // also tell whether a file appeared where there was none.
        const QByteArray boardBefore = TempBytes(board);
        const QByteArray bmpBefore = TempBytes(bmp);
        h.prompts.Clear();
        h.prompts.AnswerNextFileDialog(folder + QStringLiteral("/out")); // the extension comes
        h.prompts.AnswerNextOverwrite(replace);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QVERIFY(h.prompts.Messages().isEmpty());
        // One question with both paths in it is expected, not one for each file: the outer list
        // has one entry or none.
        QList<QStringList> asked;
        if (!named.isEmpty()) {
            QStringList paths;
            for (const QString& name : named) {
                paths << folder + u'/' + name;
            }
            asked << paths;
        }
        QCOMPARE(h.prompts.Overwrites(), asked);
        // A board file changes or appears exactly when the job may run. The thumbnail follows it,
        // except where another picture is in its place.
        QCOMPARE(TempBytes(board) != boardBefore, replace);
        QCOMPARE(TempBytes(bmp) != bmpBefore, replace && picture != QLatin1String("other"));
        QCOMPARE(h.Find<QLabel>("statusText")->text().startsWith(QStringLiteral("완료: ")),
                 replace);
    }

    // One job from the File button to a board file, with the real tools.
    void convertWritesTheBoardFileThumbnailAndSize_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("name");
        QTest::newRow("QMB") << "qmbRadio"
                             << "out.qmb";
        QTest::newRow("QMA") << "qmaRadio"
                             << "out.qma";
    }
    void convertWritesTheBoardFileThumbnailAndSize() {
        QFETCH(QString, radio);
        QFETCH(QString, name);
        DialogHarness h;
        h.Open();
        h.Load(h.MakeMovie());
        QTest::mouseClick(h.Find<QWidget>(radio.toLatin1().constData()), Qt::LeftButton);
        const QString output = h.folder.filePath("boards/" + name);
        QVERIFY(QDir().mkpath(h.folder.filePath("boards")));
        // This answer is for the Save dialog; the load before it has already used up its own.
        h.prompts.AnswerNextFileDialog(output);

        // While the tools run the dialog stays busy, the bar creeps and the preview plays. The
        // .qmb encoder is held until the sampler has seen the busy window and the preview play.
        const bool heldTool = name.endsWith(QLatin1String(".qmb"));
        const QString toolsGo = h.folder.filePath(QStringLiteral("tools-go"));
        // Swapped in after the load, which needs ffmpeg too and mustn't be held. The job has to
        // read h.paths when it starts for this to work. The .qma row isn't held, as its frames are
        // written without this tool.
        if (heldTool) {
            h.paths.ffmpegPath = HeldFfmpeg(h.folder.path(), h.paths.ffmpegPath, toolsGo);
        }
        auto* bar = h.Find<QProgressBar>("progressBar");
        int busySamples = 0;
        int highest = 0;
        QSignalSpy frames(h.Find<CCropPreviewWnd>("preview"), &CCropPreviewWnd::cropChanged);
        QTimer sampler;
        // Runs inside the event loop that keeps the window alive during the click on Convert. A
        // visible bar with a disabled Convert button counts as busy. Once that and a preview frame
        // have been seen, the gate file lets the encoder go; creating it again on later ticks
        // changes nothing.
        connect(&sampler, &QTimer::timeout, [&] {
            if (bar->isVisible() && !h.Find<QWidget>("convertButton")->isEnabled()) {
                ++busySamples;
                highest = std::max(highest, bar->value());
            }
            if (heldTool && busySamples > 0 && !frames.isEmpty()) {
                QFile(toolsGo).open(QIODevice::WriteOnly);
            }
        });
        sampler.start(10);
        QElapsedTimer job;
        job.start();
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        // The click comes back when the job has ended, so this is the job's length.
        const qint64 jobMs = job.elapsed();
        sampler.stop();

        QVERIFY2(h.prompts.Messages().isEmpty(), qPrintable(h.prompts.Messages().value(0).text));
        const QFileInfo written(output);
        QVERIFY(written.isFile());
        // Nothing reads the job's work files again: none is left in clip/temp.
        QCOMPARE(QDir(h.paths.clipTempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(written.size() > 64);
        QVERIFY(QFileInfo(h.folder.filePath("boards/out.bmp")).isFile());
        // The thumbnail is the preview's frame 30 as a plain BMP, compared byte for byte. The
        // movie has 50 preview frames, so that one exists.
        QCOMPARE(TempBytes(h.folder.filePath("boards/out.bmp")),
                 PlainBmpBytes(Picture::Load(PreviewFramePath(h.paths.clipFolder, 30)).Image()));
        // The result line names the file and its size and links its folder.
        auto* status = h.Find<QLabel>("statusText");
        // The size is given in whole KB, rounded down: 2047 bytes would read as 1 KB.
        QVERIFY2(status->text().startsWith(QStringLiteral("완료: ") + name +
                                           QStringLiteral(" \u2014 ") +
                                           QString::number(written.size() / 1024) + " KB"),
                 qPrintable(status->text()));
        UrlCatcher opened;
        // Takes over file URLs for the whole program, so that the link opens no file manager. The
        // handler is removed again before `opened` goes out of scope, as it would otherwise point
        // to a dead object.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
        emit status->linkActivated(QUrl::fromLocalFile(h.folder.filePath("boards")).toString());
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(h.folder.filePath("boards"))});
        QVERIFY(status->text().contains(
            QStringLiteral("href=\"%1\"")
                .arg(QUrl::fromLocalFile(h.folder.filePath("boards")).toString())));
        // A job shorter than a few timer periods (the frame writers on many cores) leaves the
        // timers no chance to fire; only a held tool or a longer job shows that the events were
        // served. The bar moves once the encoder reports, so only a longer job shows it.
        if (heldTool || jobMs > 250) {
            QVERIFY(busySamples > 0);
            QVERIFY(frames.size() > 0);
        }
        if (jobMs > 250) {
            QVERIFY(highest > 0);
        }
        QVERIFY(!bar->isVisible());
        QVERIFY(h.Find<QWidget>("convertButton")->isEnabled());
        h.Close();
        // The folder of the chosen output, not the one stored before, is saved for the next Save
        // dialog.
        QCOMPARE(Stored("GLBSET/SAVE").toString(), h.folder.filePath("boards"));
    }

    // Closing the window, Escape or Cancel while a load or a job runs: Yes (or Cancel) ends the
    // tools within the grace time and leaves no work file, no partial output and the earlier
    // output as it was; No lets the job finish.
    void stoppingABusyWindow_data() {
        QTest::addColumn<QString>("work"); // "load", "qmb", "qma"
        QTest::addColumn<QString>("how");  // "close", "escape", "cancel"
        QTest::addColumn<bool>("yes");
        QTest::newRow("close during a load, yes") << "load"
                                                  << "close" << true;
        QTest::newRow("close during a qmb job, yes") << "qmb"
                                                     << "close" << true;
        QTest::newRow("close during a qma job, yes") << "qma"
                                                     << "close" << true;
        QTest::newRow("close during a qmb job, no") << "qmb"
                                                    << "close" << false;
        QTest::newRow("close during a qma job, no") << "qma"
                                                    << "close" << false;
        QTest::newRow("escape during a qmb job, yes") << "qmb"
                                                      << "escape" << true;
        QTest::newRow("cancel a qmb job") << "qmb"
                                          << "cancel" << true;
        QTest::newRow("cancel a load") << "load"
                                       << "cancel" << true;
    }
    void stoppingABusyWindow() {
        QFETCH(QString, work);
        QFETCH(QString, how);
        QFETCH(bool, yes);
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        // Loaded first in each row, so that a stopped load has an earlier source to fall back to.
        const QString first = h.MakeMovie();
        h.Load(first);
        QVERIFY(h.prompts.Messages().isEmpty());
        // A longer source, so the frame writers are still at work when the operator acts.
        const QString longer = LongClip(h);
        // For a job the longer clip is loaded now; for the load rows it stays on disk, as loading
        // it is the work to be stopped.
        if (work != QLatin1String("load")) {
            h.Load(longer);
            QTest::mouseClick(
                h.Find<QWidget>(work == QLatin1String("qma") ? "qmaRadio" : "qmbRadio"),
                Qt::LeftButton);
        }
        // In the load rows this is out.load, a file no job writes. It goes through the same check
        // of unchanged bytes as the real outputs.
        const QString output = h.folder.filePath(QStringLiteral("out.") + work);
        const QByteArray earlier("an earlier output");
        {
            QFile f(output);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        h.prompts.AnswerNextFileDialog(work == QLatin1String("load") ? longer : output);
        // Answers the question that closing or Escape brings up. The Cancel button asks none, so
        // there the answer stays unused.
        h.prompts.AnswerNextQuestion(yes);
        // The tools wait for the operator's act; the frame writers run on their own, without a
        // child to wait for: their job is held at its first stage until the operator has acted.
        const QString toolsGo = h.folder.filePath(QStringLiteral("tools-go"));
        // Shared by the test and the held job, so that it lives until the later of the two has let
        // go of it.
        const auto acting = std::make_shared<QSemaphore>();
        // Two ways of holding the work: loads and .qmb jobs wait in a child process, which
        // RunningChildren() can see, while a .qma job waits on the semaphore inside this program.
        // Both are put in place after the loads above, which must run through.
        if (work != QLatin1String("qma")) {
            h.paths.ffmpegPath = HeldFfmpeg(h.folder.path(), h.paths.ffmpegPath, toolsGo);
        } else {
            HoldFirstStage(*dialog.findChild<ConvertJobController*>(), acting);
        }

        // Acts once the busy layout shows a stage; then watches the children end.
        auto* bar = h.Find<QProgressBar>("progressBar");
        bool acted = false;
        QElapsedTimer sinceAct;
        qint64 childrenGoneMs = -1;
        QTimer operatorHand;
        connect(&operatorHand, &QTimer::timeout, [&] {
            // The frame writers compress in this process: no child to wait for.
            const bool toolsRun = work == QLatin1String("qma") || RunningChildren() > 0;
            // Waits for the bar to name a stage and, where there are tools, for a child to run.
            // Acting earlier would stop work that hadn't truly begun.
            if (!acted && bar->isVisible() && !bar->text().isEmpty() && toolsRun) {
                // Set before the act itself: the question may be answered inside close(), and an
                // event loop running there could fire this timer again and act twice.
                acted = true;
                sinceAct.start();
                if (how == QLatin1String("close")) {
                    dialog.close();
                } else if (how == QLatin1String("escape")) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                } else {
                    QTest::mouseClick(h.Find<QWidget>("cancelButton"), Qt::LeftButton);
                }
                // Opened after the act, whatever the answer. On No the job needs it to finish; on
                // Yes a tool that had outlived the stop would now run on and be noticed.
                QFile(toolsGo).open(QIODevice::WriteOnly);
                acting->release();
            } else if (acted && yes && childrenGoneMs < 0 && RunningChildren() == 0) {
                childrenGoneMs = sinceAct.elapsed();
            }
        });
        operatorHand.start(5);
        if (work == QLatin1String("load")) {
            QTest::mouseClick(h.Find<QWidget>("fileButton"), Qt::LeftButton);
        } else {
            QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Busy(), 30000);
        QVERIFY(acted);
        QTRY_VERIFY_WITH_TIMEOUT(RunningChildren() == 0, 3000);
        operatorHand.stop();
        // Cancel stops at once, while closing and Escape ask exactly one question.
        QCOMPARE(h.prompts.Questions().size(), how == QLatin1String("cancel") ? 0 : 1);
        if (how != QLatin1String("cancel")) {
            QCOMPARE(h.prompts.Questions()[0].text, QStringLiteral("변환을 중지할까요?"));
        }
        // Holds for a stopped job and a finished one alike: no work files are left behind.
        QVERIFY2(FilesBelow(h.paths.clipTempFolder).isEmpty(),
                 qPrintable(FilesBelow(h.paths.clipTempFolder).join(u' ')));
        if (yes && how == QLatin1String("close")) {
            // A close asked for runs once the job's handler has returned.
            QTRY_VERIFY(!dialog.isVisible());
        }
        if (yes) {
            QVERIFY(childrenGoneMs < 3000);
            QCOMPARE(TempBytes(output), earlier);
            // A stopped job leaves no thumbnail beside the output either.
            QCOMPARE(QFileInfo(output).dir().entryList({"*.bmp"}, QDir::Files), QStringList());
            // Escape and Cancel end the work but keep the window; a confirmed close ends both.
            QCOMPARE(dialog.isVisible(), how != QLatin1String("close"));
            if (work == QLatin1String("load")) {
                // The previous source stays loaded.
                QCOMPARE(dialog.SourcePath(), first);
                // Not just the path but the earlier movie's data must have survived: its 50 frames
                // and the last of its preview pictures on disk.
                QCOMPARE(h.media.frameCount, 50);
                QVERIFY(QFileInfo(PreviewFramePath(h.paths.clipFolder, 50)).isFile());
            } else {
                QCOMPARE(h.Find<QLabel>("statusText")->text(), QStringLiteral("Ready"));
            }
        } else {
            // After a No the job runs to its end, so the earlier bytes have been replaced and the
            // result line is shown.
            QVERIFY(TempBytes(output) != earlier);
            QVERIFY(QFileInfo(output).size() > 64);
            QVERIFY(dialog.isVisible());
            QVERIFY(h.Find<QLabel>("statusText")->text().startsWith(QStringLiteral("완료: ")));
        }
        QVERIFY(h.prompts.Messages().isEmpty());
    }

    // Each job has its own stop: Cancel of a conversion ends it alone, and the board preview's
    // trial, running meanwhile, plays when it is done.
    void cancellingAConversionLeavesTheBoardPreviewRunning() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        // The trial is started first and runs on a runner of its own, next to the conversion begun
        // further down.
        BoardPreviewRunner& trial = StartQmaBoardPreview(h);
        QVERIFY(trial.Busy());

        // The conversion is held at its first stage until Cancel has been pressed there.
        auto* jobs = dialog.findChild<ConvertJobController*>();
        const auto held = std::make_shared<QSemaphore>();
        // Set before Convert is clicked, so the job can't get past its first stage and end before
        // Cancel is pressed.
        HoldFirstStage(*jobs, held);
        bool trialRanAtCancel = false;
        connect(jobs, &ConvertJobController::StateChanged, this,
                [&](ConvertJobController::State state) {
                    if (state != ConvertJobController::State::Converting) {
                        return;
                    }
                    // Posted instead of done here, so that the click comes once the signal's
                    // handlers have returned and the job's event loop runs. The semaphore is
                    // released after the click: the job goes on only with the stop already asked
                    // for.
                    QTimer::singleShot(0, this, [&] {
                        trialRanAtCancel = trial.Busy();
                        QTest::mouseClick(h.Find<QWidget>("cancelButton"), Qt::LeftButton);
                        held->release();
                    });
                });
        const QString output = h.folder.filePath("cancelled.qma");
        h.prompts.AnswerNextFileDialog(output);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        // The click on Convert has returned, so the cancelled job is over, without an output and
        // with the status back at Ready.
        QVERIFY(!dialog.Busy());
        QVERIFY(trialRanAtCancel);
        QVERIFY(!QFile::exists(output));
        QCOMPARE(h.Find<QLabel>("statusText")->text(), QStringLiteral("Ready"));

        // The trial gets 30 seconds to end by itself. A whole movie without a problem, playing in
        // the view, shows that the conversion's stop didn't cut it short.
        QTRY_VERIFY_WITH_TIMEOUT(!trial.Busy(), 30000);
        auto* view = dialog.findChild<CBoardViewDlg*>(QStringLiteral("boardView"));
        QVERIFY(view != nullptr);
        QVERIFY2(view->Movie().FirstProblem().isEmpty(), qPrintable(view->Movie().FirstProblem()));
        QVERIFY(!view->Movie().frames.empty());
        QVERIFY(view->Playback().Playing());
        QVERIFY(h.prompts.Messages().isEmpty());
    }

    // A job that ends while the stop question is shown: Yes to closing still closes.
    void closingWhileTheJobEndsUnderTheQuestionCloses() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        h.Load(h.MakeMovie());
        QTest::mouseClick(h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        // Held at its first stage until the question is shown, then let finish.
        const auto held = std::make_shared<QSemaphore>();
        HoldFirstStage(*dialog.findChild<ConvertJobController*>(), held);
        // Runs while the question is on the screen: it lets the job go and waits until the window
        // is idle. Only then does the queued Yes come back, by which time there is nothing left to
        // stop, and the window must close all the same.
        h.prompts.onQuestion = [&](const ScriptedPrompts::Message&) {
            held->release();
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.Busy(), 30000);
        };
        h.prompts.AnswerNextQuestion(true);
        connect(dialog.findChild<ConvertJobController*>(), &ConvertJobController::StateChanged,
                this, [&](ConvertJobController::State state) {
                    if (state == ConvertJobController::State::Converting) {
                        // Posted, so that close() isn't called from within the job's own signal.
                        QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
                    }
                });
        h.prompts.AnswerNextFileDialog(h.folder.filePath("ended.qma"));
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QCOMPARE(h.prompts.Questions().size(), 1);
        QTRY_VERIFY(!dialog.isVisible());
    }

    // And the reverse: closing the board view stops its trial, and a conversion running
    // meanwhile writes its file.
    void closingTheBoardPreviewLeavesAConversionRunning() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        BoardPreviewRunner& trial = StartQmaBoardPreview(h);
        QVERIFY(trial.Busy());

        // The conversion is held at its first stage until the trial has stopped.
        auto* jobs = dialog.findChild<ConvertJobController*>();
        const auto held = std::make_shared<QSemaphore>();
        HoldFirstStage(*jobs, held);
        bool trialRanAtClose = false;
        bool trialStoppedWhileHeld = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // Polls for the end of the trial and notes, before releasing the conversion, that it
            // is still converting. That order proves that the trial stopped during the conversion
            // and not after it.
            if (!trial.Busy()) {
                watch.stop();
                trialStoppedWhileHeld =
                    jobs->CurrentState() == ConvertJobController::State::Converting;
                held->release();
            }
        });
        connect(jobs, &ConvertJobController::StateChanged, this,
                [&](ConvertJobController::State state) {
                    if (state == ConvertJobController::State::Converting) {
                        // The board view is closed once the conversion has started and its signal
                        // has been handled; the polling begins only then, as the trial is expected
                        // to run until this point.
                        QTimer::singleShot(0, this, [&] {
                            trialRanAtClose = trial.Busy();
                            dialog.findChild<CBoardViewDlg*>(QStringLiteral("boardView"))->close();
                            watch.start(5);
                        });
                    }
                });
        const QString output = h.folder.filePath("written.qma");
        h.prompts.AnswerNextFileDialog(output);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QVERIFY(!dialog.Busy());
        QVERIFY(trialRanAtClose);
        QVERIFY(trialStoppedWhileHeld);
        // The conversion was let go after the trial's stop and wrote its output in full.
        QVERIFY(QFileInfo(output).size() > 64);
        QVERIFY(h.Find<QLabel>("statusText")->text().startsWith(QStringLiteral("완료: ")));
        QVERIFY(h.prompts.Messages().isEmpty());
    }

    // The busy bar names the stage and its percentage, which grows and reaches 100.
    void progressShowsTheStageAndAGrowingPercentage() {
        DialogHarness h;
        h.Open();
        // 5 seconds at 30 fps make 150 frames, enough for the encoder to report more than one
        // percentage.
        h.Load(h.MakeMedia(QStringLiteral("five.mp4"), {"-i", "testsrc2=size=640x360:rate=30", "-t",
                                                        "5", "-pix_fmt", "yuv420p"}));
        auto* bar = h.Find<QProgressBar>("progressBar");
        QStringList seen;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, [&] {
            // Keeps a text only when it differs from the one before, so `seen` is the sequence of
            // changes and not one entry for each tick.
            if (bar->isVisible() && (seen.isEmpty() || seen.last() != bar->text())) {
                seen << bar->text();
            }
        });
        sampler.start(2);
        h.prompts.AnswerNextFileDialog(h.folder.filePath("five.qmb"));
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        sampler.stop();
        QVERIFY(h.prompts.Messages().isEmpty());
        QList<int> encoding;
        // Matches the encoding stage alone; the texts of other stages are skipped, so their
        // percentages don't disturb the order.
        const QRegularExpression percent(QStringLiteral("^인코딩 중 (\\d+)%$"));
        for (const QString& text : seen) {
            const QRegularExpressionMatch m = percent.match(text);
            if (m.hasMatch()) {
                encoding << m.captured(1).toInt();
            }
        }
        QVERIFY2(encoding.size() >= 2, qPrintable(seen.join(u'|')));
        // Sorted means that the figure doesn't fall back. With at least two entries, the first
        // below 100 and the last at 100, the bar has truly moved.
        QVERIFY(std::is_sorted(encoding.begin(), encoding.end()));
        QVERIFY(encoding.first() < 100);
        QCOMPARE(encoding.last(), 100);
    }

    // Tab follows the reading order; after a load or an error the focus is back where the
    // operator was, never on the USB button; every control has a name and a tooltip.
    void tabOrderFocusAndDescriptions() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        h.Load(h.MakeMovie());
        QCOMPARE(dialog.focusWidget(), h.Find<QWidget>("fileButton"));
        const QStringList expected{"fileButton",        "cropXEdit",       "cropYEdit",
                                   "cropWEdit",         "cropHEdit",       "fpsCombo",
                                   "modulesAcrossEdit", "modulesDownEdit", "moduleWidthEdit",
                                   "moduleHeightEdit",  "qmbRadio"};
        QStringList order;
        // From here each pass notes the focused widget and then presses Tab, so the list starts
        // with the File button itself.
        h.Find<QWidget>("fileButton")->setFocus();
        for (int i = 0; i < expected.size(); ++i) {
            order << dialog.focusWidget()->objectName();
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, expected);
        QStringList tail;
        // The end of the window is read from the focus chain instead of by pressing Tab. The chain
        // also holds hidden widgets and ones that take no focus, which are passed over until three
        // names are found.
        for (QWidget* w = h.Find<QWidget>("qmdRadio"); tail.size() < 3; w = w->nextInFocusChain()) {
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(&dialog)) {
                tail << w->objectName();
            }
        }
        QCOMPARE(tail, (QStringList{"qmdRadio", "convertButton", "usbButton"}));
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            // Unnamed widgets and Qt's own, whose names start with qt_, aren't controls of this
            // window, so they need no description.
            if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && !w->objectName().isEmpty() &&
                !w->objectName().startsWith(QLatin1String("qt_"))) {
                QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
                QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
            }
        }
        QCOMPARE(h.Find<QWidget>("filterCheck")->toolTip(),
                 QStringLiteral("이 밝기보다 어두운 픽셀은 검게 됩니다"));
        // An error: focus back on Convert, where the operator pressed.
        h.Type("modulesAcrossEdit", "43");
        h.Type("modulesDownEdit", "3");
        QTest::mouseClick(h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        h.prompts.Clear();
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QCOMPARE(dialog.focusWidget(), h.Find<QWidget>("convertButton"));
    }

    // A still: its label and no frame rate; a dropped file loads like a chosen one.
    void droppedStillLoadsWithItsOwnLabel() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        const QString still = h.MakeStill();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(still)});
        // The drop is made of the two events the window system would send. The window has to
        // accept the first, as a drop follows only then.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&dialog, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&dialog, &drop);
        // The load doesn't end within sendEvent(), so the test waits first for the new path and
        // then for the window to be idle.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.SourcePath(), still, 20000);
        QTRY_VERIFY(!dialog.Busy());
        QCOMPARE(h.Find<QGroupBox>("sourceGroup")->title(), QStringLiteral("소스 그림"));
        QVERIFY(!h.Find<QWidget>("fpsCombo")->isEnabled());
        h.Load(h.MakeMovie());
        QCOMPARE(h.Find<QGroupBox>("sourceGroup")->title(), QStringLiteral("소스 영상 파일"));
        QVERIFY(h.Find<QWidget>("fpsCombo")->isEnabled());

        // The File button's menu lists the recent sources, newest first; one loads again.
        QStringList listed;
        // Set up before the signal below, since the menu may run its own loop and keep the test
        // from going on until it is closed. The last entry is the oldest source, still.png.
        OnPopup chooser(OnPopup::Kind::Menu, [&](QWidget* popup) {
            for (QAction* a : qobject_cast<QMenu*>(popup)->actions()) {
                listed << a->text();
            }
            qobject_cast<QMenu*>(popup)->actions().last()->trigger();
            popup->close();
        });
        auto* file = h.Find<QPushButton>("fileButton");
        emit file->customContextMenuRequested(QPoint(5, 5));
        // The movie was loaded after the still, so it is listed first.
        QCOMPARE(listed, (QStringList{"clip.mp4", "still.png"}));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.SourcePath(), still, 20000);
        h.Close();
        // Loading the still again moved it to the front and added no second entry.
        QCOMPARE(OpenClipvaneSettings()->value("Recent/sources").toStringList(),
                 (QStringList{still, h.folder.filePath("clip.mp4")}));
    }

    // --- menus, keys, languages ---

    void languageMenuChecksTheLanguageAndStoresTheChoice() {
        DialogHarness h;
        // The harness opens the window with this language, so its entry is the one that must be
        // checked in the menu.
        h.languageChoice = kLanguageKorean;
        CConvertDlg& dialog = h.Open();
        QStringList checked;
        // Reads the check marks first and triggers English afterwards, as the choice ends the
        // dialog. Triggering an action from code doesn't close a menu, hence the call to close().
        OnPopup chooser(OnPopup::Kind::Menu, [&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            for (QAction* a : menu->actions()) {
                if (a->isChecked()) {
                    checked << a->text();
                }
            }
            for (QAction* a : menu->actions()) {
                if (a->text() == QLatin1String("English")) {
                    a->trigger();
                }
            }
            menu->close();
        });
        const QPoint inside = dialog.frameGeometry().center();
        // The event needs the same point twice, in the window's coordinates and on the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, dialog.mapFromGlobal(inside), inside);
        QApplication::sendEvent(&dialog, &event);
        QVERIFY(chooser.Shown());
        QCOMPARE(checked, QStringList{QStringLiteral("한국어")});
        // The window ends with a result of its own, by which its caller can tell a language change
        // from a close. The choice is already in the settings by then.
        QCOMPARE(dialog.result(), int(CConvertDlg::kLanguageChangedResult));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(h.languageChoice, kLanguageEnglish);
        QCOMPARE(Stored("Language/language").toInt(), kLanguageEnglish);
    }

    void languageMenuIsNotShownOnTheEdgeNorFromTheKeyboard() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        // Would close a menu and note it, so that a menu shown by mistake can't block the test in
        // its loop.
        OnPopup closer(OnPopup::Kind::Menu, [](QWidget* popup) { popup->close(); });
        const QRect frame = dialog.frameGeometry();
        // The leftmost column of the window's frame, halfway down, counts as the edge and not as
        // the inside.
        const QPoint onLeftEdge(frame.left(), frame.center().y());
        QContextMenuEvent edge(QContextMenuEvent::Mouse, dialog.mapFromGlobal(onLeftEdge),
                               onLeftEdge);
        QApplication::sendEvent(&dialog, &edge);
        // The point lies well inside the window, so only the reason, the keyboard, can keep the
        // menu away.
        QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                   dialog.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&dialog, &keyboard);
        // A menu run in its own loop was closed there; one merely popped up is open now.
        QVERIFY(!closer.Shown());
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(dialog.isVisible());
    }

    void aboutItemOpensTheAboutBox() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        QString version;
        // Both watchers are set up before the event: choosing the entry in the menu opens the box,
        // and that may run a loop of its own.
        OnPopup about(OnPopup::Kind::Modal, [&](QWidget* box) {
            version = box->findChild<QLabel*>("versionLabel")->text();
            box->close();
        });
        OnPopup chooser(OnPopup::Kind::Menu, [](QWidget* popup) {
            popup->findChild<QAction*>("aboutAction")->trigger();
            popup->close();
        });
        const QPoint inside = dialog.frameGeometry().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, dialog.mapFromGlobal(inside), inside);
        QApplication::sendEvent(&dialog, &event);
        // The box may open only after the menu has closed, so the test waits for it.
        QTRY_VERIFY(about.Shown());
        QCOMPARE(version, QStringLiteral("Clipvane 버전 1.0.18"));
        QVERIFY(dialog.isVisible());
    }

    // Enter in any field commits it and the window stays; Escape while idle does nothing.
    void enterAndEscapeNeverCloseTheIdleWindow() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        // Return would press a default button and Escape would close an ordinary dialog, so both
        // are tried in each visible field. The fields hold valid values, so committing them gives
        // no message.
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            if (!edit->isVisible()) {
                continue;
            }
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY2(dialog.isVisible(), qPrintable(edit->objectName()));
            QTest::keyClick(edit, Qt::Key_Escape);
            QVERIFY2(dialog.isVisible(), qPrintable(edit->objectName()));
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(h.prompts.Messages().isEmpty());
        QVERIFY(h.prompts.Questions().isEmpty());
        dialog.close(); // the close box while idle closes
        QVERIFY(!dialog.isVisible());
    }

private:
    // Loads the long clip, chooses QMA and starts the board preview's trial.
    BoardPreviewRunner& StartQmaBoardPreview(DialogHarness& h) {
        // The format is chosen after the load and before the preview is asked for, so the trial is
        // made as QMA. The runner returned belongs to the window's launcher and is valid only as
        // long as the window of `h`.
        h.Load(LongClip(h));
        QTest::mouseClick(h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        QTest::mouseClick(h.Find<QWidget>("previewOnBoardButton"), Qt::LeftButton);
        return h.dialog->findChild<BoardViewLauncher*>()->Runner();
    }
    // A clip long enough that the tools still run when the operator acts, made once.
    QString LongClip(const DialogHarness& h) {
        // Made on first use and kept for later tests. MakeMedia() works in the folder of one
        // harness, which goes away with it, so the clip is copied to a folder that lives as long
        // as this test object.
        if (longClip_.isEmpty()) {
            longClip_ = longClipFolder_.filePath(QStringLiteral("long.mp4"));
            QFile::copy(
                h.MakeMedia(QStringLiteral("long.mp4"), {"-i", "testsrc2=size=960x540:rate=30",
                                                         "-t", "8", "-pix_fmt", "yuv420p"}),
                longClip_);
        }
        return longClip_;
    }
    QTemporaryDir longClipFolder_;
    QString longClip_;

    // A missing or unreadable file gives a fixed text instead of nothing, so that it can't be
    // mistaken for an empty file.
    static QByteArray TempBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// Makes the QApplication and runs the slots. The moc output is included after it because the
// classes with Q_OBJECT are declared in this source file and not in a header.
QTEST_MAIN(ConvertDlgTest)
#include "convertdlg_test.moc"
