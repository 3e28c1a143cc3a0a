// The stick writer's system calls on POSIX systems.
#include "usb/core/stickio.h"

#include "engine/base/atomicfile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The device and inode numbers together identify the file; either alone can repeat. `identity` is
// left untouched on failure.
bool IdentifyFile(const QString& path, FileIdentity* identity) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return false;
    }
    identity->device = static_cast<std::uint64_t>(st.st_dev);
    identity->file = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

// Valid only right after the failed call, since later calls may overwrite errno.
QString LastSystemErrorText() {
    return SystemErrorText(errno);
}

// The flush must come first, because dropping cached pages only works on pages already written.
// The advice is a hint, and its result is ignored.
Outcome StickSync::SyncFile(QFile& file) {
    if (const int error = SyncFileToDisk(file); error != 0) {
        return Outcome::Failure(SystemErrorText(error));
    }
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    return Outcome::Success();
}

Outcome StickSync::SyncFolder(const QString& folder) {
    // fsync needs a descriptor, so the folder is opened for reading; O_DIRECTORY refuses anything
    // else.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Outcome::Failure(LastSystemErrorText());
    }
    const bool synced = ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    return synced ? Outcome::Success() : Outcome::Failure(SystemErrorText(error));
}

StickSync& SystemStickSync() {
    static StickSync sync;
    return sync;
}
