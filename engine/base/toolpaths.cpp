#include "engine/base/toolpaths.h"

#include "engine/base/filehelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// On Windows "C:\tools" becomes "C:/tools/"; a folder that already ends with a slash gets no
// second one.
QString WithSeparator(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(u'/')) {
        f += u'/';
    }
    return f;
}

QString ExecutableName(const QString& base) {
#ifdef Q_OS_WIN
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}

// The program folder's copy when there is one, else the one on PATH, else the bare name
// (whose start then fails and is reported by the step that needed it).
QString FindMediaTool(const QString& programFolder, const QString& base) {
    const QString beside = programFolder + ExecutableName(base);
    if (QFileInfo(beside).isExecutable()) {
        return beside;
    }
    // The bare name is enough here, as on Windows findExecutable tries the executable suffixes
    // itself.
    const QString onPath = QStandardPaths::findExecutable(base);
    return onPath.isEmpty() ? base : onPath;
}

bool IsWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

bool IsInstalledLayout(const QString& programFolder) {
    return QFileInfo(WithSeparator(programFolder) + QLatin1String(kInstalledShareFolder)).isDir();
}

ToolPaths ResolveToolPaths(const QString& programFolder, const QString& dataFolder) {
    ToolPaths p;
    p.programFolder = WithSeparator(programFolder);
    // A writable folder does not make an installed program portable: root may write bin/.
    const bool portable = IsWritableFolder(p.programFolder) && !IsInstalledLayout(p.programFolder);
    const QString work = portable ? p.programFolder : WithSeparator(dataFolder);
    p.ffmpegPath = FindMediaTool(p.programFolder, QStringLiteral("ffmpeg"));
    p.ffprobePath = FindMediaTool(p.programFolder, QStringLiteral("ffprobe"));
    // Not looked up, unlike ffmpeg: when it is not there, the path is still set and the start
    // fails.
    p.nalspanPath = p.programFolder + ExecutableName(QStringLiteral("nalspan"));
    p.clipFolder = work + QStringLiteral("clip/");
    p.clipTempFolder = work + QStringLiteral("clip/temp/");
    p.qzipPath = p.programFolder + ExecutableName(QStringLiteral("qzip"));
    p.logPath = work + QStringLiteral("log.txt");
    p.probeBatPath = work + QStringLiteral("probe.bat");
    return p;
}

ToolPaths ResolveToolPathsForThisProgram() {
    return ResolveToolPaths(QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

bool PrepareWorkFolders(const ToolPaths& paths, QString* error) {
    for (const QString& folder : {paths.clipFolder, paths.clipTempFolder}) {
        if (const QString made = MakeFolderPath(folder); !made.isEmpty()) {
            if (error) {
                *error = made;
            }
            return false;
        }
    }
    return true;
}
