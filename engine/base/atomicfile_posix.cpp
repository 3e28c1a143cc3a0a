/*
 * Carries out the two platform steps of a commit with fsync and with rename, which replaces an
 * existing target atomically.
 */
#include "engine/base/atomicfile.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

int SyncFileToDisk(QFile& file) {
    return ::fsync(file.handle()) == 0 ? 0 : errno;
}

int ReplaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}
