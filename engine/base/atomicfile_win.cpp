/*
 * Does the disk steps through the C runtime and the Windows API, reporting failures as errno
 * values.
 */
#include "engine/base/atomicfile.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

int SyncFileToDisk(QFile& file) {
    return _commit(file.handle()) == 0 ? 0 : errno;
}

int ReplaceFile(const QString& from, const QString& to) {
    const auto wide = [](const QString& s) { return reinterpret_cast<LPCWSTR>(s.utf16()); };
    if (MoveFileExW(wide(from), wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    // Callers expect errno numbers, so every Windows error except a denied access becomes EIO.
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

int SyncFolderToDisk(const QString&) {
    return 0; // the rename was written through (MOVEFILE_WRITE_THROUGH)
}
