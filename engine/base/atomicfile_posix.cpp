/*
 * Wraps the POSIX calls so that each failure comes back as its errno, the number AtomicFile turns
 * into error text.
 */
#include "engine/base/atomicfile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int SyncFileToDisk(QFile& file) {
    return ::fsync(file.handle()) == 0 ? 0 : errno;
}

int ReplaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

int SyncFolderToDisk(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // Taken before close, which may set errno itself.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}
