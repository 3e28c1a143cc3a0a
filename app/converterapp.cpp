#include "app/converterapp.h"

#include "app/closeonsignal.h"
#include "app/instancechannel.h"
#include "app/startarguments.h"

#include "engine/base/workfolder.h"
#include "engine/board/jobcheck.h"
#include "engine/media/sourceload.h"
#include "engine/queue/queuefile.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "ui/boardviewdlg.h"
#include "ui/convertdlg.h"
#include "ui/queuecontroller.h"
#include "usb/usbwriterdlg.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The preview frames of an earlier run go when the window opens, its own when it closes.
class PreviewFramesCleared {
public:
    explicit PreviewFramesCleared(QString clipFolder) : clipFolder_(std::move(clipFolder)) {
        ClearPreviewFrames(clipFolder_);
    }
    ~PreviewFramesCleared() { ClearPreviewFrames(clipFolder_); }
    PreviewFramesCleared(const PreviewFramesCleared&) = delete;
    PreviewFramesCleared& operator=(const PreviewFramesCleared&) = delete;

private:
    QString clipFolder_;
};

constexpr int kLoadFailedExitCode = -1;
constexpr int kAlreadyRunningExitCode = 1;
constexpr int kWrongArgumentsExitCode = 2;

QString ProgramName() {
    return QStringLiteral("Clipvane");
}

// Closes the windows that hold the event loop above `window` (a question, a file dialog, the
// USB writer), innermost first, so that its own close can follow; one that refuses stays.
void CloseModalsAbove(const QWidget* window) {
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == window || !modal->close() || QApplication::activeModalWidget() == modal) {
            return;
        }
    }
}

} // namespace

CConverterApp::CConverterApp(Prompts& prompts, ToolPaths toolPaths)
    : restart([](const QStringList& arguments) {
          return QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
      }),
      paths(std::move(toolPaths)), prompts_(prompts) {
}

CConverterApp::~CConverterApp() {
    if (qtTranslationsInstalled_) {
        QCoreApplication::removeTranslator(&qtTranslations_);
    }
    if (languageInstalled_) {
        QCoreApplication::removeTranslator(&languageResources_);
    }
}

QString CConverterApp::LockFilePath(const ToolPaths& paths) {
    QString root = paths.clipFolder;
    root.chop(QStringLiteral("clip/").size());
    return root + QStringLiteral("clipvane.lock");
}

bool CConverterApp::InstallLanguage() {
    const auto store = OpenClipvaneSettings();
    languageChoice = ReadLanguageChoice(*store);
    const LanguagePlan plan =
        ChooseLanguage(languageChoice, ReadResourceSetting(*store), SystemLanguageIsKorean());
    languageChoice = plan.languageChoice;
    const Outcome loaded = LoadLanguageLibrary(plan, paths.programFolder, languageResources_);
    if (!loaded) {
        prompts_.ShowMessage(nullptr, ProgramName(), loaded.detail, MessageIcon::Exclamation);
        return false;
    }
    if (!plan.libraryPath.isEmpty()) {
        languageInstalled_ = QCoreApplication::installTranslator(&languageResources_);
    }
    if (LoadQtTranslations(PlanIsKorean(plan), qtTranslations_)) {
        qtTranslationsInstalled_ = QCoreApplication::installTranslator(&qtTranslations_);
    }
    return true;
}

int CConverterApp::Start(const QStringList& arguments) {
    const StartRequest request = ReadStartArguments(arguments);
    switch (request.kind) {
    case StartRequest::Kind::BoardView:
        return RunBoardView(request.file);
    case StartRequest::Kind::Wrong:
        std::fprintf(stderr, "clipvane: %s\nusage: clipvane [FILE | --view FILE]\n",
                     qPrintable(request.problem));
        return kWrongArgumentsExitCode;
    case StartRequest::Kind::Window:
        break;
    }
    return Run(request.file);
}

int CConverterApp::RunBoardView(const QString& path) {
    if (!InstallLanguage()) {
        return kLoadFailedExitCode;
    }
    // The grid of the modules the window was last left with.
    const ConvertParams stored = LoadDialogSettings(*OpenClipvaneSettings()).job;
    const auto side = [](std::uint32_t pixels) {
        return static_cast<int>(std::clamp(pixels, kModuleSizeMin, kModuleSizeMax));
    };
    CBoardViewDlg view;
    view.SetModuleSize(QSize(side(stored.moduleWidth), side(stored.moduleHeight)));
    view.show();
    view.OpenFile(path, paths.ffmpegPath);
    view.exec();
    return 0;
}

int CConverterApp::Run(const QString& initialFile) {
    PrepareWorkFolders(paths); // a failure shows later, when the preview frames are extracted
    // Job folders of a window that was killed mid-job; a running job's folder keeps its lock.
    SweepAbandonedWorkFolders(paths.clipTempFolder, QLatin1String(kJobFolderPrefix));

    if (!InstallLanguage()) {
        return kLoadFailedExitCode;
    }

    // A second copy would replace the preview frames that the first one is playing: it hands
    // its file to the first one instead.
    const QString channelName = InstanceChannelName(paths);
    QString restartSource;
    int result = 0;
    {
        QLockFile lock(LockFilePath(paths));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0)) {
            const QString handed =
                initialFile.isEmpty() ? QString() : QFileInfo(initialFile).absoluteFilePath();
            if (HandToRunningInstance(channelName, handed)) {
                return 0;
            }
            prompts_.ShowMessage(nullptr, ProgramName(),
                                 tr("Clipvane이 이미 실행 중입니다. 실행 중인 창을 사용하세요.\t"),
                                 MessageIcon::Exclamation);
            return kAlreadyRunningExitCode;
        }
        // Only the copy that holds the lock owns the preview frames; they go after the window.
        const PreviewFramesCleared previewFrames(paths.clipFolder);

        // The queue outlives the window: closing it while items run stops them as the queue
        // goes, and the file keeps them to run first at the next start.
        QueueController queue(paths, DefaultQueueFilePath(),
                              {paths.clipTempFolder, QLatin1String(kJobFolderPrefix)});
        CConvertDlg dialog(paths, media, languageChoice, prompts_);
        dialog.SetQueue(&queue);
        InstanceChannel channel;
        channel.Listen(channelName);
        QObject::connect(&channel, &InstanceChannel::fileHanded, &dialog,
                         [&dialog](const QString& path) { dialog.TakeHandedFile(path); });
        // The USB writer opens without an owner window at the file converted last; its
        // selection lasts while the program runs.
        UsbWriterSession usbSession;
        // Its board view draws the grid of the modules the window holds now.
        const auto openBoardView = [this, &dialog](QWidget* owner, const QString& path) {
            const ConvertParams job = dialog.Snapshot();
            ShowBoardViewOf(
                owner, path,
                QSize(static_cast<int>(job.moduleWidth), static_cast<int>(job.moduleHeight)),
                paths.ffmpegPath);
        };
        dialog.SetUsbWriterOpener(
            [&usbSession, openBoardView](Prompts& prompts, const QString& lastConverted) {
                usbSession.lastConverted = lastConverted;
                RunUsbWriter(nullptr, prompts, usbSession, openBoardView);
            });
        if (!initialFile.isEmpty()) {
            QTimer::singleShot(0, &dialog,
                               [&dialog, initialFile] { dialog.LoadSourceFile(initialFile); });
        }
        // A logout, a shutdown or `kill` closes the window as the close box does, with the
        // question whether to stop a running job answered yes.
        const CloseOnSignal signalClose([&dialog] {
            CloseModalsAbove(&dialog);
            dialog.CloseStoppingJob();
        });
        result = dialog.exec();
        if (result == CConvertDlg::kLanguageChangedResult) {
            restartSource = dialog.SourcePath();
        }
    } // the settings are saved, the lock and the channel released before a new start
    if (result == CConvertDlg::kLanguageChangedResult) {
        return restart &&
                       restart(restartSource.isEmpty() ? QStringList{} : QStringList{restartSource})
                   ? 0
                   : result;
    }
    return result;
}
