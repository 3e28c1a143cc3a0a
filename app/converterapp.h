#pragma once

#include "engine/base/toolpaths.h"
#include "engine/media/mediainfo.h"

#include <QCoreApplication>
#include <QTranslator>

#include <functional>

class Prompts;

// The application object: the paths of the tools and working folders, the current source's
// MediaInfo, and the language in force. Run() is the whole start-up and the main dialog.
class CConverterApp final {
    Q_DECLARE_TR_FUNCTIONS(CConverterApp)
public:
    CConverterApp(Prompts& prompts, ToolPaths paths);
    ~CConverterApp();

    // Creates the working folders, reads and installs the language, takes the working folder's
    // lock and shows the main dialog until it closes. Returns the process's exit code: the main
    // dialog's result, or -1 when the language resources could not be loaded.
    // `initialFile` (may be empty) is loaded once the window is up. A second start on the same
    // working folders hands its file to the running window and returns 0. After a language
    // change the program starts again in the new language, with the same source.
    int Run(const QString& initialFile = {});

    // The board view on the board file at `path` until it is closed, in the stored language,
    // with the module grid of the stored job; the working folders are not touched. Returns 0, or
    // -1 when the language resources could not be loaded.
    int RunBoardView(const QString& path);

    // The program for its arguments (without its own name), as ReadStartArguments reads them:
    // Run, RunBoardView, or 2 with the problem on standard error.
    int Start(const QStringList& arguments);

    // Starts the program again with `arguments`; by default a new process of this program.
    std::function<bool(const QStringList& arguments)> restart;

    int languageChoice = 0;
    const ToolPaths paths;
    MediaInfo media;

    // The lock file that keeps a second running copy off the same working folder.
    static QString LockFilePath(const ToolPaths& paths);

private:
    // Reads the stored language and installs its translations; false, after the Load Error
    // message, when they cannot be loaded.
    bool InstallLanguage();

    Prompts& prompts_;
    QTranslator languageResources_;
    QTranslator qtTranslations_;
    bool languageInstalled_ = false;
    bool qtTranslationsInstalled_ = false;
};
