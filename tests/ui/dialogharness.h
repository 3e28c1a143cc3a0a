#pragma once

#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "ui/convertdlg.h"
#include "widgets/scriptedprompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The main dialog on its own working folders, with scripted prompts. The settings store must
// already point at a temporary folder (UseTemporarySettings).
struct DialogHarness {
    QTemporaryDir folder;
    ToolPaths paths;
    MediaInfo media;
    int languageChoice = kLanguageKorean;
    ScriptedPrompts prompts;
    std::unique_ptr<CConvertDlg> dialog;

    DialogHarness() {
        paths = ResolveToolPaths(folder.path(), folder.path());
        paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
        paths.qzipPath = QStringLiteral(CLIPVANE_BIN_DIR "/qzip");
        PrepareWorkFolders(paths);
    }

    CConvertDlg& Open() {
        dialog = std::make_unique<CConvertDlg>(paths, media, languageChoice, prompts);
        dialog->show();
        // Focus moves, and the commit when it leaves a field, need the active window.
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get())) {
            qWarning("the dialog did not become active");
        }
        return *dialog;
    }
    // Destroys the dialog, which saves the settings.
    void Close() { dialog.reset(); }

    template <typename T> T* Find(const char* name) const {
        T* w = dialog->findChild<T*>(QLatin1String(name));
        if (!w) {
            qFatal("no control %s", name);
        }
        return w;
    }
    QString Text(const char* edit) const { return Find<QLineEdit>(edit)->text(); }
    // Replaces an edit's text by typing, one change per key as the operator makes them, and
    // commits it with Enter.
    void Type(const char* edit, const QString& text) const {
        QLineEdit* e = Find<QLineEdit>(edit);
        e->setFocus();
        e->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(e, Qt::Key_Delete);
        }
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // Loads `source` through the File button.
    void Load(const QString& source) {
        prompts.AnswerNextFileDialog(source);
        QTest::mouseClick(Find<QWidget>("fileButton"), Qt::LeftButton);
    }

    // A file made by ffmpeg from one of its generated sources.
    QString MakeMedia(const QString& name, const QStringList& arguments) const {
        const QString path = folder.filePath(name);
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y", "-f", "lavfi"} +
                                                   arguments + QStringList{path});
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
            qFatal("ffmpeg could not make %s", qPrintable(name));
        }
        return path;
    }
    // A 2 s movie of 50 frames, 640 x 360.
    QString MakeMovie() const {
        return MakeMedia(QStringLiteral("clip.mp4"),
                         {"-i", "testsrc2=size=640x360:rate=25", "-t", "2", "-pix_fmt", "yuv420p"});
    }
    QString MakeStill() const {
        return MakeMedia(QStringLiteral("still.png"),
                         {"-i", "testsrc2=size=400x300", "-frames:v", "1"});
    }
};

// Points the settings store at a temporary folder for the whole test program.
inline void UseTemporarySettings(const QTemporaryDir& folder) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
}

// Acts on the first popup menu or modal window once it is shown, from the event loop that
// shows it. Ends with the scope, so nothing is left to fire later.
class OnPopup {
public:
    enum class Kind { Menu, Modal };
    OnPopup(Kind kind, std::function<void(QWidget*)> act) : kind_(kind), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = kind_ == Kind::Menu ? QApplication::activePopupWidget()
                                             : QApplication::activeModalWidget();
            if (w) {
                timer_.stop();
                shown_ = true;
                act_(w);
            }
        });
        timer_.start(5);
    }
    bool Shown() const { return shown_; }

private:
    Kind kind_;
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool shown_ = false;
};
