#pragma once

#include <QString>

// Small file and folder operations shared by start-up, the writers and the USB writer.
// Folder paths that the program keeps end with a separator.

// True for a folder separator ('/' everywhere; also '\\' and the drive colon on Windows).
bool IsPathSeparator(QChar c);
// Index of the last separator in `path`, or -1.
qsizetype LastSeparatorIndex(const QString& path);

// Drops one trailing separator, then creates the folder. Only the last component is made.
// False when it could not be created, including when it already exists.
bool MakeFolder(const QString& path);

// The file name with its extension: everything after the last separator. Empty when the path
// ends with a separator.
QString FileNameOfPath(const QString& path);

// The path up to, not including, its last '.' anywhere in the path; empty when it has none.
// (C:/clips.new/movie gives C:/clips.)
QString PathUpToLastDot(const QString& path);

// True when the path itself exists. A path ending with a separator must name a folder that
// can be searched. False for an empty path.
bool PathExists(const QString& path);

// Deletes the files directly inside the folder, leaving sub-folders alone; a file that cannot
// be deleted is passed over. False when the folder does not exist or the path is empty.
bool DeleteFilesInFolder(const QString& folderPath);

// Deletes the file when it exists. True when it was deleted.
bool DeleteFileIfExists(const QString& path);

// Drops one trailing separator from `oldPath`, then renames it to `newPath`, replacing an
// existing file there where the platform allows it. True on success.
bool RenamePath(const QString& oldPath, const QString& newPath);

// As RenamePath; empty when done, else "cannot move A to B: <the system's cause>".
QString MovePath(const QString& oldPath, const QString& newPath);

// Creates the folder and the folders above it that are missing. Empty when it is there
// afterwards, else "cannot create FOLDER: <the system's cause>".
QString MakeFolderPath(const QString& path);
