// Every text of the main dialog and the about box, in Korean and in English: translated, and
// not cut by the control that shows it.
#include "dialogharness.h"

#include "ui/croppreviewwnd.h"
#include "ui/queuecontroller.h"
#include "ui/queuewindow.h"
#include "widgets/aboutdlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>

namespace {

// The texts of the visible controls whose text does not fit, as "name: text".
QStringList CutTexts(QWidget* window) {
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A child counts as visible only once its window is shown, so callers must show the window
        // first; otherwise every control is skipped and the list comes back empty.
        if (!w->isVisible()) {
            continue;
        }
        const QFontMetrics m(w->font());
        QString text;
        bool fits = true;
        // A label's text is measured as a single line and must fit in height as well as in width.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            text = label->text();
            fits = m.horizontalAdvance(text) <= label->contentsRect().width() &&
                   m.height() <= label->contentsRect().height();
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            text = static_cast<QAbstractButton*>(w)->text();
            // The size hint includes the check mark or radio circle next to the text, which the
            // width of the text alone would miss.
            fits = w->sizeHint().width() <= w->width();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            // The text needs 8 pixels to spare: one 60 pixels wide fits a button of 68 but not one
            // of 67.
            fits = m.horizontalAdvance(text) + 8 <= button->width();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            text = group->title();
            fits = m.horizontalAdvance(text) + 8 <= group->width();
        }
        if (!fits) {
            cut << w->objectName() + QStringLiteral(": ") + text;
        }
    }
    return cut;
}

// Lists the title, label, button and group box texts that contain Hangul. Hidden controls count
// too, unlike in CutTexts(), so a text that appears only later is also checked.
QStringList HangulTexts(QWidget* window) {
    QStringList found;
    QStringList texts{window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            texts << group->title();
        }
    }
    for (const QString& t : texts) {
        for (QChar c : t) {
            if (c.script() == QChar::Script_Hangul) {
                found << t;
                // One Hangul character is enough; stopping here lists each text once.
                break;
            }
        }
    }
    return found;
}

} // namespace

class DialogTextsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir settingsFolder_;

private slots:
    // Must run before any dialog exists, because QSettings::setPath() does not affect settings
    // objects already created. The dialogs save their settings when destroyed, and that must not
    // reach the user's own store.
    void initTestCase() { UseTemporarySettings(settingsFolder_); }

    void textsFitTheirControls_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Korean") << false;
        QTest::newRow("English") << true;
    }
    void textsFitTheirControls() {
        QFETCH(bool, english);
        QTranslator translator;
        // The texts in the code are Korean, so the Korean row runs without a translator. The
        // English one is installed before any window is built, so that the controls get their
        // English texts from the start.
        if (english) {
            QVERIFY(translator.load(QStringLiteral(CLIPVANE_BIN_DIR "/Lang/ClipvaneEng.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        QCOMPARE(CutTexts(&dialog), QStringList());
        CAboutDlg about;
        about.show();
        QCOMPARE(CutTexts(&about), QStringList());
        // The queue keeps its file in the harness's temporary folder, so each row starts with an
        // empty queue.
        QueueController queue(h.paths, h.folder.filePath(QStringLiteral("queue.json")),
                              {h.paths.clipTempFolder, QStringLiteral("job")});
        QueueWindow queueWindow(queue, h.prompts, {}, QString());
        queueWindow.show();
        QCOMPARE(CutTexts(&queueWindow), QStringList());
        // A text left in Korean could still fit its control, so the English row also looks for
        // Hangul. The Convert button proves that the intended language is really on show.
        if (english) {
            QCOMPARE(HangulTexts(&dialog), QStringList());
            QCOMPARE(HangulTexts(&about), QStringList());
            QCOMPARE(HangulTexts(&queueWindow), QStringList());
            QCOMPARE(h.Find<QPushButton>("convertButton")->text(), QStringLiteral("Convert"));
        } else {
            QCOMPARE(h.Find<QPushButton>("convertButton")->text(), QStringLiteral("변환"));
        }
        // In the Korean row nothing was installed, and the call then just returns false.
        QCoreApplication::removeTranslator(&translator);
    }

    // The preview holds a whole 320 x 240 frame whatever the dialog font measures.
    void previewHoldsTheLargestFrame() {
        DialogHarness h;
        h.Open();
        // The client size leaves out the widget's border, so this is the room a frame really has.
        const QSize client = h.Find<CCropPreviewWnd>("preview")->ClientSize();
        QVERIFY2(client.width() >= 320 && client.height() >= 240,
                 qPrintable(QStringLiteral("%1 x %2").arg(client.width()).arg(client.height())));
    }
};

// Creates the QApplication that the widgets need, then runs the private slots as tests.
QTEST_MAIN(DialogTextsTest)
#include "dialogtexts_test.moc"
