#include "app/converterapp.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "widgets/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Acts on the first modal window once it is shown, from the event loop that shows it. The timer
// ends with the scope, so nothing is left to fire in a later test.
class OnModal {
public:
    explicit OnModal(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                timer_.stop();
                shown_ = true;
                act_(modal);
            }
        });
        timer_.start(5);
    }
    bool Shown() const { return shown_; }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool shown_ = false;
};

void Close(QWidget* modal) {
    modal->close();
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(settingsFolder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
    }
    void init() { OpenClipvaneSettings()->clear(); }

    void missingLanguageLibraryShowsLoadErrorAndNoWindow() {
        QTemporaryDir program; // no Lang/ folder
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageEnglish);
        ScriptedPrompts prompts;
        CConverterApp app(prompts, ResolveToolPaths(program.path(), program.path()));
        OnModal closer(Close);
        QCOMPARE(app.Run(), -1);
        QVERIFY(!closer.Shown());
        QCOMPARE(prompts.Messages().size(), 1);
        QCOMPARE(prompts.Messages()[0].caption, QStringLiteral("Clipvane"));
        QCOMPARE(prompts.Messages()[0].text,
                 QDir::toNativeSeparators(QStringLiteral("Lang/ClipvaneEng.qm")) +
                     QStringLiteral(" Load Error"));
        QCOMPARE(prompts.Messages()[0].icon, MessageIcon::Exclamation);
        // The working folders are made before the language is read.
        QVERIFY(QDir(program.filePath("clip/temp")).exists());
    }

    void storedEnglishShowsTheDialogInEnglish() {
        QTemporaryDir program;
        QVERIFY(QDir().mkpath(program.filePath("Lang")));
        QVERIFY(QFile::copy(QStringLiteral(CLIPVANE_BIN_DIR "/Lang/ClipvaneEng.qm"),
                            program.filePath("Lang/ClipvaneEng.qm")));
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageEnglish);
        ScriptedPrompts prompts;
        CConverterApp app(prompts, ResolveToolPaths(program.path(), program.path()));
        QString fileButtonText;
        OnModal reader([&](QWidget* modal) {
            fileButtonText = modal->findChild<QPushButton*>("fileButton")->text();
            modal->close();
        });
        QCOMPARE(app.Run(), 0);
        QCOMPARE(app.languageChoice, kLanguageEnglish);
        QCOMPARE(fileButtonText, QStringLiteral("File"));
        QVERIFY(prompts.Messages().isEmpty());
    }

    void secondCopyOnTheSameWorkingFolderIsTurnedAway() {
        QTemporaryDir program;
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
        const ToolPaths paths = ResolveToolPaths(program.path(), program.path());
        QLockFile first(CConverterApp::LockFilePath(paths));
        QVERIFY(first.tryLock(0));

        ScriptedPrompts prompts;
        CConverterApp app(prompts, paths);
        OnModal closer(Close);
        QCOMPARE(app.Run(), 1);
        QVERIFY(!closer.Shown());
        QCOMPARE(prompts.Messages().size(), 1);
        QVERIFY(prompts.Messages()[0].text.contains(QStringLiteral("이미 실행 중")));

        first.unlock(); // once the first copy has ended the next one starts
        OnModal nextCloser(Close);
        ScriptedPrompts again;
        CConverterApp next(again, paths);
        QCOMPARE(next.Run(), 0);
        QVERIFY(again.Messages().isEmpty());
    }

    void usbButtonOpensTheUsbWriter() {
        QTemporaryDir program;
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
        ScriptedPrompts prompts;
        CConverterApp app(prompts, ResolveToolPaths(program.path(), program.path()));
        QString usbWindow;
        std::unique_ptr<QTimer> usbCloser;
        OnModal main([&](QWidget* dialog) {
            usbCloser = std::make_unique<QTimer>();
            QObject::connect(usbCloser.get(), &QTimer::timeout, [&, dialog] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != dialog) {
                    usbCloser->stop();
                    usbWindow = QString::fromLatin1(modal->metaObject()->className());
                    modal->close();
                }
            });
            usbCloser->start(5);
            QTest::mouseClick(dialog->findChild<QPushButton*>("usbButton"), Qt::LeftButton);
            dialog->close();
        });
        QCOMPARE(app.Run(), 0);
        QCOMPARE(usbWindow, QStringLiteral("CUsbWriterDlg"));
    }

private:
    QTemporaryDir settingsFolder_;
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
