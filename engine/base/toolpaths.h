#pragma once

#include <QString>

// Where the tools and the working folders are, fixed at start-up. Folder entries end with '/'.
struct ToolPaths {
    QString programFolder;
    QString ffmpegPath;
    QString ffprobePath;
    QString nalspanPath;
    QString clipFolder;     // preview frames img_0001.png onward
    QString clipTempFolder; // work files of the writers
    QString qzipPath;
    QString logPath;      // the probe report
    QString probeBatPath; // kept for the record layout; the probe needs no batch file here
};

// The shared files of an installed program (bin/clipvane beside share/clipvane/), relative to
// its program folder.
inline constexpr char kInstalledShareFolder[] = "../share/clipvane/";

// True when `programFolder` is the bin/ folder of an installed layout.
bool IsInstalledLayout(const QString& programFolder);

// Builds the paths for a program in `programFolder`. nalspan and qzip are expected beside the
// program; ffmpeg and ffprobe are taken from there when present, else from PATH. The working
// folders lie below the program folder when it is writable and not an installed layout, else
// below `dataFolder`.
ToolPaths ResolveToolPaths(const QString& programFolder, const QString& dataFolder);

// ResolveToolPaths for the running executable, with the per-user application data folder.
ToolPaths ResolveToolPathsForThisProgram();

// Creates clip/ and clip/temp/ when missing (and the data folder they lie in). True when both
// exist afterwards; else false, with `error` (when given) saying which could not be made and
// the system's cause.
bool PrepareWorkFolders(const ToolPaths& paths, QString* error = nullptr);
