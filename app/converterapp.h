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

    // Starts the program again with `arguments`; by default a new process of this program.
    std::function<bool(const QStringList& arguments)> restart;

    int languageChoice = 0;
    const ToolPaths paths;
    MediaInfo media;

    // The lock file that keeps a second running copy off the same working folder.
    static QString LockFilePath(const ToolPaths& paths);

private:
    Prompts& prompts_;
    QTranslator languageResources_;
    QTranslator qtTranslations_;
    bool languageInstalled_ = false;
    bool qtTranslationsInstalled_ = false;
};
