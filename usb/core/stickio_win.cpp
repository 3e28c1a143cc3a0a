// The stick writer's system calls on Windows.
#include "usb/core/stickio.h"

#include "engine/base/atomicfile.h"

#include <QFile>

#include <windows.h>

#include <io.h>

#include <cerrno>

bool IdentifyFile(const QString& path, FileIdentity* identity) {
    // Asking for no access rights is enough to query the identity, and full sharing avoids
    // conflicts with other users of the file. Without FILE_FLAG_BACKUP_SEMANTICS a folder could
    // not be opened.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!ok) {
        return false;
    }
    identity->device = info.dwVolumeSerialNumber;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 2 give 0x100000002.
    identity->file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

QString LastSystemErrorText() {
    return SystemErrorText(errno);
}

// An error of 0 means the flush succeeded; the file stays open for the caller to close.
Outcome StickSync::SyncFile(QFile& file) {
    const int error = SyncFileToDisk(file);
    return error != 0 ? Outcome::Failure(SystemErrorText(error)) : Outcome::Success();
}

// NTFS and FAT on Windows keep a folder's entries with the files they name.
Outcome StickSync::SyncFolder(const QString&) {
    // Reporting success lets callers flush folders the same way on each platform.
    return Outcome::Success();
}

// One shared instance, built on first use; it holds no state of its own.
StickSync& SystemStickSync() {
    static StickSync sync;
    return sync;
}
