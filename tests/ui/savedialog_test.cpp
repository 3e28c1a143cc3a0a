/*
 * Checks how a chosen output name gets its board extension, first as plain string mapping through
 * OutputNameFor and then through the real Save dialog that WidgetPrompts shows. AskSaveFileName
 * blocks until the dialog is answered, so a ModalSteps object must exist before the call; its
 * timer runs in the dialog's own event loop and hands each new modal window to the next scripted
 * step. The steps copy what they see into locals of the test, which are compared once the call
 * returns.
 */
#include "engine/job/conversionjob.h"
#include "ui/outputname.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Acts on each modal window once, in turn, as it comes up.
class ModalSteps {
public:
    // Polls every 10 ms, as the test function itself is stuck in the blocking call while a window
    // is up. A tick does nothing when no modal window is active, when the window was already
    // served, or when the steps have run out.
    explicit ModalSteps(QList<std::function<void(QWidget*)>> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->property("stepDone").toBool() || next_ >= steps_.size()) {
                return;
            }
            // Marked before the step runs, since the step may close the window. Without the mark a
            // later tick would spend the next step on the same window.
            w->setProperty("stepDone", true);
            steps_[next_++](w);
        });
        timer_.start(10);
    }
    // Counts steps begun, not steps that passed: the index moves on before the step's body runs.
    qsizetype Done() const { return next_; }

private:
    QList<std::function<void(QWidget*)>> steps_;
    qsizetype next_ = 0;
    // Its lambda holds `this`; a QTimer member can be neither copied nor moved, which keeps the
    // whole object in place.
    QTimer timer_;
};

// Types `name` into the Save dialog's name field, as the operator does with the focus there,
// and presses Enter.
void TypeNameAndSave(QWidget* w, const QString& name) {
    // The object name of the name field in Qt's own file dialog; a native dialog has no such child
    // widget.
    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A failure here leaves only this helper, with the test marked failed and the dialog still
    // open.
    QVERIFY(edit);
    w->activateWindow();
    // Keyboard focus needs an active window, so the typing waits for it.
    QVERIFY(QTest::qWaitForWindowActive(w));
    edit->setFocus();
    // Makes the typed name replace the one the dialog offers instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class SaveDialogTest : public QObject {
    Q_OBJECT

private slots:
    void outputNameForEachFormat_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("added") << "/b/clip" << int(BoardFormat::Qmd) << "/b/clip.qmd";
        QTest::newRow("another board extension")
            << "/b/clip.qmb" << int(BoardFormat::Qmd) << "/b/clip.qmd";
        QTest::newRow("in capitals") << "/b/clip.QIA" << int(BoardFormat::Qib) << "/b/clip.qib";
        // A fitting extension keeps its capitals, while the replaced .QIA above comes back in
        // lower case.
        QTest::newRow("its own in capitals")
            << "/b/clip.QMA" << int(BoardFormat::Qma) << "/b/clip.QMA";
        QTest::newRow("QMC1 keeps .qmb")
            << "/b/clip.qmb" << int(BoardFormat::Qmc1) << "/b/clip.qmb";
        QTest::newRow("QMC1 from .qmd") << "/b/clip.qmd" << int(BoardFormat::Qmc1) << "/b/clip.qmb";
        // Only board extensions are replaced; .mp4 stays and nothing is added after it.
        QTest::newRow("not a board extension")
            << "/b/clip.mp4" << int(BoardFormat::Qmb2) << "/b/clip.mp4";
        // The .qma belongs to the folder, so the file counts as having no extension and gets .qia.
        QTest::newRow("a dotted folder")
            << "/b.qma/clip" << int(BoardFormat::Qia) << "/b.qma/clip.qia";
    }
    void outputNameForEachFormat() {
        QFETCH(QString, chosen);
        QFETCH(int, format);
        QFETCH(QString, name);
        QCOMPARE(OutputNameFor(chosen, static_cast<BoardFormat>(format)), name);
    }

    // On the screen: a name the format renames comes back in the dialog before anything is
    // written; the overwrite question names the board file and its thumbnail; No goes back to
    // the dialog.
    void renamedChoiceIsShownAndTheQuestionNamesEveryFile() {
        QTemporaryDir folder;
        // Both files must exist beforehand, or there would be nothing to overwrite and no
        // question; opening them for writing creates them empty.
        for (const char* existing : {"clip.qmd", "clip.bmp"}) {
            QFile f(folder.filePath(QLatin1String(existing)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The first function turns the chosen name into the one to be written, here clip.qmb into
        // clip.qmd; the second lists the further files that go with that output, here the
        // thumbnail.
        const FileRequest request{
            QStringLiteral("QMD Save"),
            folder.path(),
            QStringLiteral("clip.qmd"),
            QStringList{QStringLiteral("QMD Files (*.qmd)")},
            [](const QString& chosen) { return OutputNameFor(chosen, BoardFormat::Qmd); },
            [](const QString& output) { return QStringList{ThumbnailPathFor(output)}; }};
        QString shownAgain;
        QString question;
        QString afterNo;
        // Four windows in order: the dialog, the dialog again with the new name, the overwrite
        // question, and the dialog once more after No.
        ModalSteps steps({
            [](QWidget* w) { TypeNameAndSave(w, QStringLiteral("clip.qmb")); },
            [&](QWidget* w) {
                auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                shownAgain = edit->text();
                // Accepts the name unchanged; it already fits the format, so the overwrite
                // question comes next.
                QTest::keyClick(edit, Qt::Key_Return);
            },
            [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                QVERIFY(box);
                question = box->text();
                box->button(QMessageBox::No)->click();
            },
            [&](QWidget* w) {
                afterNo = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                // Cancelling ends the loop of dialogs, and the call answers with an empty name.
                qobject_cast<QFileDialog*>(w)->reject();
            },
        });
        WidgetPrompts prompts;
        QCOMPARE(prompts.AskSaveFileName(nullptr, request), QString());
        // Fewer than four would mean that a window in the chain did not come up.
        QCOMPARE(steps.Done(), 4);
        QCOMPARE(shownAgain, QStringLiteral("clip.qmd"));
        QVERIFY2(question.contains(QStringLiteral("clip.qmd")) &&
                     question.contains(QStringLiteral("clip.bmp")),
                 qPrintable(question));
        QCOMPARE(afterNo, QStringLiteral("clip.qmd"));
    }

    // A new name is answered as it is, with the extension added and no question.
    void newNameIsAnsweredWithItsExtension() {
        QTemporaryDir folder;
        const FileRequest request{
            QStringLiteral("QMA Save"),
            folder.path(),
            QString(),
            QStringList{QStringLiteral("QMA Files (*.qma)")},
            [](const QString& chosen) { return OutputNameFor(chosen, BoardFormat::Qma); },
            [](const QString& output) { return QStringList{ThumbnailPathFor(output)}; }};
        // One step is enough because the folder is empty: "new" becomes new.qma, which overwrites
        // nothing.
        ModalSteps steps({[](QWidget* w) { TypeNameAndSave(w, QStringLiteral("new")); }});
        WidgetPrompts prompts;
        QCOMPARE(prompts.AskSaveFileName(nullptr, request), folder.filePath("new.qma"));
        QCOMPARE(steps.Done(), 1);
    }
};

QTEST_MAIN(SaveDialogTest)
#include "savedialog_test.moc"
