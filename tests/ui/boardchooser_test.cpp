// The converter window's saved boards, driven as an operator would: choosing fills the fields,
// an edit shows the board as changed, Save as / Delete / Import / Export through the scripted
// prompts, the Colour dialog, and the boards the console sees.
#include "dialogharness.h"

#include "engine/board/boardprofilefile.h"
#include "texts/boardstore.h"
#include "ui/colourcorrectiondlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

// The result of one console run. The exit code stays at -1 when the process did not finish, so a
// comparison with 0 fails instead of passing on an empty run.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

namespace {

// A board whose values differ from those an empty store gives (6 by 3 modules against 8 by 4, 24
// fps against 30), so a field that is not filled from the board shows up in a comparison.
BoardProfile ShopFront() {
    BoardProfile p;
    p.name = QStringLiteral("Shop front");
    p.modulesAcross = 6;
    p.modulesDown = 3;
    p.moduleWidth = 32;
    p.moduleHeight = 8;
    p.movieFormat = BoardFormat::Qma;
    p.stillFormat = BoardFormat::Qib;
    p.fps = 24;
    p.filter = {true, 20};
    // In order: enabled, gamma per channel, brightness, white gain per channel. The channels run
    // red, green, blue.
    p.correction = {true, {2.5, 2.5, 2.5}, 80, {100, 95, 90}};
    return p;
}

QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

// Chooses the combo's item `index` with the keyboard, as the operator would.
void Choose(QComboBox* combo, int index) {
    combo->setFocus();
    // The sign gives the direction and the size the number of key presses: from item 0 to item 1
    // is one Down, and the current item needs none. It is worked out before the loop because each
    // press moves the current index. Items passed on the way become current too.
    const int steps = index - combo->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i) {
        QTest::keyClick(combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
}

// Replaces a spin box's value by typing.
void TypeInto(QAbstractSpinBox* spin, const QString& text) {
    spin->setFocus();
    // Selecting the old text first makes the typed text replace it. The Tab moves the focus away,
    // which is when a spin box settles what was typed, including a value outside its range.
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Tab);
}

} // namespace

// Drives the window through its widgets and checks the outcome in the widgets, in the store or
// through the console program. The tests share one settings folder, which initTestCase redirects
// to before anything is opened, and init empties the store before each test, so none depends on
// boards left by another.
class BoardChooserTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UseTemporarySettings(settingsFolder_); }
    void init() {
        auto store = OpenClipvaneSettings();
        store->clear();
        // Writes the emptied store out at once, so that a window or console process started next
        // does not find old entries.
        store->sync();
    }

    void choosingFillsTheFieldsAndAnEditShowsTheBoardChanged() {
        // The board is stored before the window opens, so that it is in the list from the start.
        QVERIFY(StoreBoard(*OpenClipvaneSettings(), ShopFront(), false));
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        auto* combo = h.Find<QComboBox>("boardCombo");
        QCOMPARE(Items(combo), (QStringList{"직접 입력", "Shop front"}));
        QCOMPARE(combo->accessibleName(), QStringLiteral("보드"));
        // The first entry stands for values typed by hand and is no stored board, so there is
        // nothing to delete while it is chosen.
        QVERIFY(!h.Find<QPushButton>("boardDeleteButton")->isEnabled());

        Choose(combo, 1);
        QCOMPARE(h.Text("modulesAcrossEdit"), QStringLiteral("6"));
        QCOMPARE(h.Text("modulesDownEdit"), QStringLiteral("3"));
        QCOMPARE(h.Text("moduleWidthEdit"), QStringLiteral("32"));
        QCOMPARE(h.Text("moduleHeightEdit"), QStringLiteral("8"));
        // 6 modules of 32 pixels make a board 192 pixels wide.
        QCOMPARE(h.Find<QLabel>("boardWidthText")->text(), QStringLiteral("192"));
        QVERIFY(h.Find<QRadioButton>("qmaRadio")->isChecked());
        QCOMPARE(h.Find<QComboBox>("fpsCombo")->currentText(), QStringLiteral("24"));
        // The snapshot is what a conversion would use. It also shows the filter and the
        // correction, which the fields checked above do not.
        const ConvertParams job = dialog.Snapshot();
        QCOMPARE(job.fps, 24);
        QCOMPARE(job.format, BoardFormat::Qma);
        QVERIFY(job.filter == (StillFilter{true, 20}));
        QVERIFY(job.correction == ShopFront().correction);
        QCOMPARE(combo->currentText(), QStringLiteral("Shop front"));
        QVERIFY(h.Find<QPushButton>("boardDeleteButton")->isEnabled());

        h.Type("modulesAcrossEdit", "7");
        QCOMPARE(combo->currentText(), QStringLiteral("Shop front (바뀜)"));
        // Typing the old value back removes the mark, so the mark follows the difference from the
        // board and not the mere fact of an edit.
        h.Type("modulesAcrossEdit", "6");
        QCOMPARE(combo->currentText(), QStringLiteral("Shop front"));
        QTest::mouseClick(h.Find<QRadioButton>("qmdRadio"), Qt::LeftButton);
        QCOMPARE(combo->currentText(), QStringLiteral("Shop front (바뀜)"));

        // Custom keeps the values; the board is the last one used only while chosen.
        Choose(combo, 0);
        QCOMPARE(combo->currentText(), QStringLiteral("직접 입력"));
        QCOMPARE(h.Text("modulesAcrossEdit"), QStringLiteral("6"));
        QVERIFY(ReadLastBoard(*OpenClipvaneSettings()).isEmpty());
    }

    void theLastBoardIsChosenAgainAtTheNextStart() {
        QVERIFY(StoreBoard(*OpenClipvaneSettings(), ShopFront(), false));
        {
            // The inner block destroys the first harness before the second is made, so the choice
            // can reach the second window only through the store.
            DialogHarness h;
            h.Open();
            Choose(h.Find<QComboBox>("boardCombo"), 1);
            h.Close();
        }
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        QCOMPARE(h.Find<QComboBox>("boardCombo")->currentText(), QStringLiteral("Shop front"));
        QVERIFY(dialog.Snapshot().correction == ShopFront().correction);
    }

    // What the window saves the console lists with the same values, and the reverse.
    void aBoardSavedHereIsTheConsolesAndTheReverse() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        h.Type("modulesAcrossEdit", "12");
        h.Type("modulesDownEdit", "1");
        // The name is queued before the click, since the prompt asks for it while the click is
        // being handled.
        h.prompts.AnswerNextText(QStringLiteral("창가 띠"));
        QTest::mouseClick(h.Find<QPushButton>("boardSaveButton"), Qt::LeftButton);
        auto* combo = h.Find<QComboBox>("boardCombo");
        QCOMPARE(combo->currentText(), QStringLiteral("창가 띠"));
        // The store was empty at the start and no format was chosen, so the expected board carries
        // the default formats Qmb2 and Qia.
        const BoardProfile saved = BoardProfileOf(QStringLiteral("창가 띠"), dialog.Snapshot(),
                                                  BoardFormat::Qmb2, BoardFormat::Qia);

        // A separate process reads the board, so it must already be on disk when the click on Save
        // returns.
        const ProgramRun shown = Cli({"board", "show", "창가 띠", "--json"});
        QCOMPARE(shown.exitCode, 0);
        const BoardLookup listed =
            BoardProfileFromJson(QJsonDocument::fromJson(shown.out.toUtf8()).object());
        QVERIFY2(listed.outcome, qPrintable(listed.outcome.detail));
        QVERIFY(listed.profile == saved);

        QCOMPARE(Cli({"board", "save", "Counter", "--modules", "4x2", "--gamma", "2.2", "--movie",
                      "qmd"})
                     .exitCode,
                 0);
        h.Close();
        DialogHarness again;
        again.Open();
        auto* boards = again.Find<QComboBox>("boardCombo");
        // Counter was saved last yet stands before the other board, so the list does not follow
        // the order of saving.
        QCOMPARE(Items(boards), (QStringList{"직접 입력", "Counter", "창가 띠"}));
        Choose(boards, 1);
        QCOMPARE(again.Text("modulesAcrossEdit"), QStringLiteral("4"));
        QVERIFY(again.Find<QRadioButton>("qmdRadio")->isChecked());
        // The console was given a single gamma, and it has to reach the green channel too.
        QCOMPARE(again.dialog->Snapshot().correction.gamma[1], 2.2);
    }

    void savingOverAnExistingNameAsksFirst() {
        QVERIFY(StoreBoard(*OpenClipvaneSettings(), ShopFront(), false));
        DialogHarness h;
        h.Open();
        h.Type("modulesAcrossEdit", "9");
        // The refusal has to come first: it shows that the stored board still has 6 modules
        // across. After the accepted replacement it has 9.
        for (const bool replace : {false, true}) {
            // Clearing drops the questions recorded in the previous round, so the count of two
            // holds for each round.
            h.prompts.Clear();
            h.prompts.AnswerNextText(QStringLiteral("Shop front"));
            h.prompts.AnswerNextQuestion(replace);
            QTest::mouseClick(h.Find<QPushButton>("boardSaveButton"), Qt::LeftButton);
            QCOMPARE(h.prompts.Questions().size(), 2); // the name, then the replacement
            QCOMPARE(ReadBoard(*OpenClipvaneSettings(), "Shop front").profile.modulesAcross,
                     replace ? 9 : 6);
        }
        // A name the store cannot hold is refused with its reason.
        h.prompts.Clear();
        h.prompts.AnswerNextText(QStringLiteral("a/b"));
        QTest::mouseClick(h.Find<QPushButton>("boardSaveButton"), Qt::LeftButton);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QVERIFY(h.prompts.Messages()[0].text.contains(QStringLiteral("'/'")));
        QCOMPARE(BoardNames(*OpenClipvaneSettings()), QStringList{"Shop front"});
    }

    void aBoardGoneSinceItWasListedIsRefusedWhenChosen() {
        QVERIFY(StoreBoard(*OpenClipvaneSettings(), ShopFront(), false));
        DialogHarness h;
        h.Open();
        // Removed directly in the store, so the open window still lists a board that no longer
        // exists.
        QVERIFY(RemoveBoard(*OpenClipvaneSettings(), QStringLiteral("Shop front")));
        auto* combo = h.Find<QComboBox>("boardCombo");
        Choose(combo, 1);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QVERIFY(h.prompts.Messages()[0].text.contains(QStringLiteral("Shop front")));
        // The list may be refreshed only after the key press has been handled, so this comparison
        // is retried for a while.
        QTRY_COMPARE(Items(combo), QStringList{"직접 입력"});
        // The refused choice leaves the fields alone: 8 is the default the window opened with.
        QCOMPARE(h.Text("modulesAcrossEdit"), QStringLiteral("8"));
    }

    void deleteExportAndImport() {
        QVERIFY(StoreBoard(*OpenClipvaneSettings(), ShopFront(), false));
        DialogHarness h;
        h.Open();
        auto* combo = h.Find<QComboBox>("boardCombo");
        Choose(combo, 1);
        const QString file = h.folder.filePath(QStringLiteral("shop"));
        h.prompts.AnswerNextFileDialog(file);
        QTest::mouseClick(h.Find<QPushButton>("boardExportButton"), Qt::LeftButton);
        // The name was given without an extension, so the export has to add ".json" itself.
        const BoardLookup exported = LoadBoardProfileFile(file + QStringLiteral(".json"));
        QVERIFY2(exported.outcome, qPrintable(exported.outcome.detail));
        QVERIFY(exported.profile == ShopFront());

        h.prompts.AnswerNextQuestion(true);
        QTest::mouseClick(h.Find<QPushButton>("boardDeleteButton"), Qt::LeftButton);
        QVERIFY(BoardNames(*OpenClipvaneSettings()).isEmpty());
        QCOMPARE(Items(combo), QStringList{"직접 입력"});

        h.prompts.AnswerNextFileDialog(file + QStringLiteral(".json"));
        QTest::mouseClick(h.Find<QPushButton>("boardImportButton"), Qt::LeftButton);
        QCOMPARE(Items(combo), (QStringList{"직접 입력", "Shop front"}));
        // The board was deleted in between, so these values can come only from the exported file.
        QVERIFY(ReadBoard(*OpenClipvaneSettings(), "Shop front").profile == ShopFront());

        // A broken file is refused and changes nothing.
        const QString broken = h.folder.filePath(QStringLiteral("broken.json"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The object is never closed, so the text already fails as JSON, before its version could
        // matter.
        f.write("{\"version\": 1");
        f.close();
        h.prompts.Clear();
        h.prompts.AnswerNextFileDialog(broken);
        QTest::mouseClick(h.Find<QPushButton>("boardImportButton"), Qt::LeftButton);
        QCOMPARE(h.prompts.Messages().size(), 1);
        QVERIFY(h.prompts.Messages()[0].text.contains(QStringLiteral("not a board file")));
        QCOMPARE(Items(combo), (QStringList{"직접 입력", "Shop front"}));
    }

    void theColourDialogSetsTheCorrectionAndShowsItsSwatches() {
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        QVERIFY(!dialog.Snapshot().correction.enabled);
        QImage strip;
        // The handler is set up before the click because the dialog is modal: the click returns
        // only after the dialog has closed, and the handler works on it meanwhile.
        OnPopup colour(OnPopup::Kind::Modal, [&](QWidget* w) {
            auto* dlg = qobject_cast<ColourCorrectionDlg*>(w);
            QVERIFY(dlg);
            auto* gamma = dlg->findChild<QDoubleSpinBox*>("gammaGreenSpin");
            // The values cannot be edited until the correction is switched on.
            QVERIFY(!gamma->isEnabled());
            auto* on = dlg->findChild<QCheckBox*>("correctionCheck");
            on->setFocus();
            QTest::keyClick(on, Qt::Key_Space);
            QVERIFY(gamma->isEnabled());
            QCOMPARE(gamma->accessibleName(), QStringLiteral("초록 감마"));
            TypeInto(gamma, QStringLiteral("2.40"));
            TypeInto(dlg->findChild<QSpinBox*>("brightnessSpin"), QStringLiteral("70"));
            TypeInto(dlg->findChild<QSpinBox*>("whiteRedSpin"), QStringLiteral("90"));
            TypeInto(dlg->findChild<QSpinBox*>("whiteBlueSpin"), QStringLiteral("40")); // below
            // The swatches are grabbed before the dialog is accepted, while they show the values
            // just typed. They are compared later with the correction the window took over.
            strip = dlg->findChild<QWidget*>("correctionSwatches")->grab().toImage();
            dlg->accept();
        });
        QTest::mouseClick(h.Find<QPushButton>("boardColourButton"), Qt::LeftButton);
        QVERIFY(colour.Shown());
        const ColourCorrection set = dialog.Snapshot().correction;
        QVERIFY(set.enabled);
        QCOMPARE(set.gamma[1], 2.4);
        // Red gamma was not touched and stays neutral, so the channels are set independently.
        QCOMPARE(set.gamma[0], 1.0);
        QCOMPARE(set.brightness, 70);
        QCOMPARE(set.white[0], 90);
        QCOMPARE(set.white[2], 100); // a gain below the range is not taken
        // Each swatch: the colour above, the colour through the table below.
        const ColourLut lut(set);
        const auto colours = CorrectionSwatches::Colours();
        // The strip has two rows of square swatches, so half its height is the side of one. With a
        // side of 20, swatch 2 has its centre at x = 50, sampled at y = 10 and y = 30.
        const int side = strip.height() / 2;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const int x = static_cast<int>(i) * side + side / 2;
            QCOMPARE(strip.pixel(x, side / 2), colours[i]);
            QCOMPARE(strip.pixel(x, side + side / 2), lut.Apply(colours[i]));
        }
    }

private:
    // Runs the console program on the same settings as the window and returns its exit code and
    // output.
    ProgramRun Cli(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child process does not share the redirection made in this one, so the folder is
        // passed through its environment.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder_.path());
        // Without the display variables the console program has to manage with no screen to
        // connect to.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CLI_PATH), args);
        ProgramRun r;
        // False after 60 seconds or when the program could not be started; the run then keeps its
        // -1 and empty texts.
        if (p.waitForFinished(60000)) {
            r.exitCode = p.exitCode();
            r.out = QString::fromUtf8(p.readAllStandardOutput());
            r.err = QString::fromUtf8(p.readAllStandardError());
        }
        return r;
    }

    // Belongs to the test object and so outlives each single test; the folder is removed with it
    // at the end.
    QTemporaryDir settingsFolder_;
};

QTEST_MAIN(BoardChooserTest)
#include "boardchooser_test.moc"
