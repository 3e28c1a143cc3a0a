// The Text dialog and the text as the converter window's source: the preview follows every
// option, OK loads the text, Convert writes it, and the last text is remembered.
#include "dialogharness.h"
#include "engine/text/textclip.h"
#include "texts/textsettings.h"
#include "ui/boarddotswnd.h"
#include "ui/boardpreviewrunner.h"
#include "ui/boardviewdlg.h"
#include "ui/boardviewlauncher.h"
#include "ui/textdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace {

// Finds a control by object name at any depth. A missing name, or a control of another type than
// T, ends the whole run through qFatal, so callers use the result without a null check.
template <typename T> T* Child(QWidget* dialog, const char* name) {
    T* w = dialog->findChild<T*>(QLatin1String(name));
    if (!w) {
        qFatal("no control %s", name);
    }
    return w;
}

// Replaces the text of a line edit or of a spin box's edit by typing.
void TypeInto(QWidget* edit, const QString& text) {
    // Ctrl+A selects the old value, and the first typed key replaces it. With an empty `text` no
    // key follows, so the old value would stay; this helper cannot clear a field.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Empties the message with a separate Delete before typing. That is why an empty `text` leaves an
// empty message, which badValuesCloseOk relies on.
void TypeMessage(QWidget* dialog, const QString& text) {
    auto* message = Child<QPlainTextEdit>(dialog, "messageEdit");
    message->setFocus();
    QTest::keyClick(message, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(message, Qt::Key_Delete);
    // One key per character, Hangul included, as an input method hands them over.
    for (const QChar c : text) {
        // QTest::keyClicks works with Latin-1 characters, which Hangul is not. The character
        // therefore travels as the text of the key event, under Key_unknown.
        QTest::sendKeyEvent(QTest::Press, message, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, message, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The button is looked up by its standard role in the button box, so the test does not depend on
// its caption or language.
QPushButton* OkButton(QWidget* dialog) {
    return Child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok);
}

// Sets only what the tests need: a message and a left scroll at 40. The other fields keep the
// defaults of TextDesign.
TextDesign Sale() {
    TextDesign design;
    design.message = QStringLiteral("SALE 50 %");
    design.motion = TextMotion::ScrollLeft;
    design.speed = 40;
    return design;
}

} // namespace

class TextDlgTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so the settings written in one session of a test are still
    // there for the next session.
    QTemporaryDir settingsFolder_;

private slots:
    // Qt Test calls this once before the first test, so no test opens the settings before the
    // temporary folder is in place.
    void initTestCase() { UseTemporarySettings(settingsFolder_); }
    // Runs before each test. Without it, a text remembered by one test would be the starting text
    // of another.
    void init() { OpenClipvaneSettings()->clear(); }

    // Each option, changed as the operator changes it, changes what the preview or the summary
    // shows.
    void thePreviewFollowsEveryOption() {
        TextDesign start = Sale();
        // Starting from Still makes the single Down key of the "motion" case land on ScrollLeft,
        // which the final check of the design expects.
        start.motion = TextMotion::Still;
        start.outline = 1;
        CTextDlg dialog(start, QSize(128, 32), QSize(16, 16), 30);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The cases run in order on one dialog and their changes add up. "outline colour" follows
        // "outline", so a 2 pixel outline is there to be recoloured; "speed" and "repeat" follow
        // "motion", so the text already scrolls when they change.
        const struct {
            const char* what;
            std::function<void(QWidget*)> change;
            bool picture; // else the summary
        } cases[] = {
            {"message", [](QWidget* d) { TypeMessage(d, QStringLiteral("영업중")); }, true},
            {"font",
             [](QWidget* d) {
                 auto* font = Child<QComboBox>(d, "fontCombo");
                 // findText gives -1 when this font is not installed. The next entry is taken
                 // then, wrapping at the end: with 5 fonts and entry 4 current, (4 + 1) % 5 is 0.
                 // The list needs a second font for the picture to change.
                 const int other = font->findText(QStringLiteral("NanumMyeongjo"));
                 font->setCurrentIndex(other >= 0 ? other
                                                  : (font->currentIndex() + 1) % font->count());
             },
             true},
            {"size", [](QWidget* d) { TypeInto(Child<QSpinBox>(d, "sizeSpin"), "12"); }, true},
            {"bold",
             [](QWidget* d) {
                 QTest::mouseClick(Child<QCheckBox>(d, "boldCheck"), Qt::LeftButton);
             },
             true},
            {"colour", [](QWidget* d) { TypeInto(Child<QLineEdit>(d, "colorEdit"), "#ff0000"); },
             true},
            {"background",
             [](QWidget* d) { TypeInto(Child<QLineEdit>(d, "backgroundEdit"), "#000080"); }, true},
            {"outline", [](QWidget* d) { TypeInto(Child<QSpinBox>(d, "outlineSpin"), "2"); }, true},
            {"outline colour",
             [](QWidget* d) { TypeInto(Child<QLineEdit>(d, "outlineColorEdit"), "#00ff00"); },
             true},
            {"alignment",
             [](QWidget* d) {
                 auto* align = Child<QComboBox>(d, "alignCombo");
                 align->setFocus();
                 // Up moves one entry towards the top, so the starting alignment must not be the
                 // first of the list, or the picture would stay the same.
                 QTest::keyClick(align, Qt::Key_Up);
             },
             true},
            {"smoothing",
             [](QWidget* d) {
                 QTest::mouseClick(Child<QCheckBox>(d, "smoothCheck"), Qt::LeftButton);
             },
             true},
            {"motion",
             [](QWidget* d) {
                 auto* motion = Child<QComboBox>(d, "motionCombo");
                 motion->setFocus();
                 QTest::keyClick(motion, Qt::Key_Down);
             },
             true},
            {"speed", [](QWidget* d) { TypeInto(Child<QSpinBox>(d, "speedSpin"), "120"); }, false},
            {"repeat", [](QWidget* d) { TypeInto(Child<QSpinBox>(d, "repeatSpin"), "3"); }, false},
        };
        for (const auto& c : cases) {
            // Taken anew for each case: a change is compared with the state the previous case
            // left, not with the start of the test.
            const QImage before = dialog.PreviewPicture();
            const QString summary = dialog.Summary();
            c.change(&dialog);
            QVERIFY2(OkButton(&dialog)->isEnabled(), c.what);
            if (c.picture) {
                QVERIFY2(dialog.PreviewPicture() != before, c.what);
            } else {
                QVERIFY2(dialog.Summary() != summary, c.what);
            }
            // The picture keeps the board size given to the constructor, whatever the font size or
            // the length of the text.
            QCOMPARE(dialog.PreviewPicture().size(), QSize(128, 32));
        }
        // The pictures show only that something changed; the design shows that each value reached
        // its own field. `bold` and `smooth` got one click each, so true here also means that they
        // started off.
        const TextDesign design = dialog.Design();
        QCOMPARE(design.message, QStringLiteral("영업중"));
        QCOMPARE(design.sizePx, 12);
        QVERIFY(design.bold);
        QCOMPARE(design.color, qRgb(255, 0, 0));
        QCOMPARE(design.outline, 2);
        QCOMPARE(design.motion, TextMotion::ScrollLeft);
        QCOMPARE(design.speed, 120);
        QCOMPARE(design.repeat, 3);
        QVERIFY(design.smooth);
    }

    // What the text cannot be keeps OK closed and says why.
    void badValuesCloseOk() {
        CTextDlg dialog(Sale(), QSize(128, 32), QSize(16, 16), 30);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(OkButton(&dialog)->isEnabled());
        // Each bad value is put right before the next one is tried, so a closed OK has just one
        // possible cause.
        TypeMessage(&dialog, QString());
        QVERIFY(!OkButton(&dialog)->isEnabled());
        QVERIFY(dialog.Summary().contains(QLatin1String("empty")));
        TypeMessage(&dialog, QStringLiteral("SALE"));
        QVERIFY(OkButton(&dialog)->isEnabled());
        // Four hex digits do not make a colour. The six of "#ff0000" do, and OK opens again.
        TypeInto(Child<QLineEdit>(&dialog, "colorEdit"), "#ff00");
        QVERIFY(!OkButton(&dialog)->isEnabled());
        TypeInto(Child<QLineEdit>(&dialog, "colorEdit"), "#ff0000");
        QVERIFY(OkButton(&dialog)->isEnabled());
    }

    // Text… opens the dialog; OK makes the text the source with its information line; Convert
    // writes it for the whole board; the text and its style come back in the next session.
    void okLoadsTheTextConvertWritesItAndItIsRemembered() {
        DialogHarness h;
        CConvertDlg& window = h.Open();
        {
            // Set up before the click, because the click does not return while the modal dialog is
            // open. The callback runs inside that dialog and has to close it, here with OK;
            // otherwise the test would hang in the click.
            OnPopup typed(OnPopup::Kind::Modal, [](QWidget* d) {
                TypeMessage(d, QStringLiteral("SALE 50 %"));
                auto* motion = Child<QComboBox>(d, "motionCombo");
                // Chosen by its value, not by its position or caption, so the order and the
                // language of the list do not matter.
                motion->setCurrentIndex(motion->findData(int(TextMotion::ScrollLeft)));
                TypeInto(Child<QSpinBox>(d, "speedSpin"), "40");
                TypeInto(Child<QLineEdit>(d, "colorEdit"), "#ffcc00");
                QTest::mouseClick(OkButton(d), Qt::LeftButton);
            });
            QTest::mouseClick(h.Find<QWidget>("textButton"), Qt::LeftButton);
            QVERIFY(typed.Shown());
        }
        const QString info = h.Find<QLabel>("infoText")->text();
        QVERIFY2(info.startsWith(QStringLiteral("텍스트: 'SALE 50 %' — ")), qPrintable(info));
        QVERIFY2(info.endsWith(QStringLiteral(", 40 px/s")), qPrintable(info));
        QVERIFY(h.Find<QWidget>("qmaRadio")->isVisible());
        // A file that cannot be loaded leaves the text as the source.
        h.Load(h.folder.filePath("missing.mp4"));
        QCOMPARE(h.prompts.Messages().size(), 1);
        QCOMPARE(h.Find<QLabel>("infoText")->text(), info);
        // The failed load left one message. Without clearing it, the check after Convert that
        // there are no messages would fail.
        h.prompts.Clear();

        QTest::mouseClick(h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        // Preview on board plays the text's first seconds at the board's size.
        QTest::mouseClick(h.Find<QWidget>("previewOnBoardButton"), Qt::LeftButton);
        BoardPreviewRunner& runner = window.findChild<BoardViewLauncher*>()->Runner();
        // The preview is made while the event loop runs. The macro keeps the loop going and gives
        // up after 30 s.
        QTRY_VERIFY_WITH_TIMEOUT(!runner.Busy(), 30000);
        auto* view = window.findChild<CBoardViewDlg*>(QStringLiteral("boardView"));
        QVERIFY(view != nullptr);
        QVERIFY2(view->Movie().FirstProblem().isEmpty(), qPrintable(view->Movie().FirstProblem()));
        QCOMPARE(view->Movie().boardWidth, 128);
        // 5 * 30 = 150 frames here. The converted file below is checked against the frame count of
        // the whole scroll instead.
        QCOMPARE(int(view->Movie().frames.size()), 5 * 30);
        view->close();
        const QString output = h.folder.filePath("sale.qma");
        // Queued before the click, since Convert asks for the output file while the click is being
        // handled. The test reads the file right after the click, so the conversion must be over
        // when it returns.
        h.prompts.AnswerNextFileDialog(output);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QVERIFY2(h.prompts.Messages().isEmpty(),
                 qPrintable(h.prompts.Messages().isEmpty() ? QString()
                                                           : h.prompts.Messages().front().text));
        QFile written(output);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The numbers in the header are 16 bits wide, low byte first: width at 4, height at 6,
        // frame count at 12. A width of 128 is stored as 0x80 0x00. The quint8 casts matter where
        // char is signed: 0x80 would become -128 and spoil the sum.
        const QByteArray header = written.read(16);
        QCOMPARE(header.left(4), QByteArray("QMA2"));
        // The whole board, 128 x 64, as many frames as the scroll takes.
        QCOMPARE(quint8(header[4]) | quint8(header[5]) << 8, 128);
        QCOMPARE(quint8(header[6]) | quint8(header[7]) << 8, 64);
        // The expected count is worked out from the text the window really used, at the size of
        // the whole board, so it stays right when the font on the machine changes the width of the
        // text.
        const TextClip clip(window.LastText(), QSize(128, 64), 30, true);
        QCOMPARE(int(quint8(header[12]) | quint8(header[13]) << 8), clip.FrameCount());
        QVERIFY(QFileInfo::exists(h.folder.filePath("sale.bmp")));
        QVERIFY(h.Find<QLabel>("statusText")->text().contains(QLatin1String("sale.qma")));
        // Ends the first session. The second harness shares only the settings with it, so whatever
        // its dialog shows must have come from there.
        h.Close();

        // The next session's dialog starts with the last text.
        QCOMPARE(ReadTextDesign(*OpenClipvaneSettings()).message, QStringLiteral("SALE 50 %"));
        DialogHarness again;
        again.Open();
        QString shown;
        {
            // The controls are read while the dialog is open. The message is copied into `shown`,
            // declared outside the block, and compared after Escape has cancelled the dialog.
            OnPopup read(OnPopup::Kind::Modal, [&shown](QWidget* d) {
                shown = Child<QPlainTextEdit>(d, "messageEdit")->toPlainText();
                QCOMPARE(Child<QLineEdit>(d, "colorEdit")->text(), QStringLiteral("#ffcc00"));
                QTest::keyClick(d, Qt::Key_Escape);
            });
            QTest::mouseClick(again.Find<QWidget>("textButton"), Qt::LeftButton);
            QVERIFY(read.Shown());
        }
        QCOMPARE(shown, QStringLiteral("SALE 50 %"));
        // Cancel leaves the source as it was: no text.
        QVERIFY(!again.Find<QLabel>("infoText")->text().startsWith(QStringLiteral("텍스트")));
    }

    // Every control of the dialog is named for assistive technology.
    void everyControlHasAnAccessibleName() {
        CTextDlg dialog(Sale(), QSize(128, 32), QSize(16, 16), 30);
        // The dialog is never shown here, so the names must be set by the constructor. QWidget is
        // enough as the type, since accessibleName belongs to it. A new control has to be added to
        // this list by hand.
        for (const char* name :
             {"messageEdit", "fontCombo", "sizeSpin", "colorEdit", "backgroundEdit", "outlineSpin",
              "outlineColorEdit", "alignCombo", "motionCombo", "speedSpin", "repeatSpin",
              "durationSpin", "textPreview"}) {
            QVERIFY2(!Child<QWidget>(&dialog, name)->accessibleName().isEmpty(), name);
        }
    }
};

QTEST_MAIN(TextDlgTest)
#include "textdlg_test.moc"
