/*
 * Maps a regular file for the scan and turns a bus error into a removed temporary list, a message
 * and exit status 255. A signal handler gets nothing but the signal number, so the list's name
 * reaches it through a static buffer, filled before the handler is installed.
 */
#include "sourcemap.h"

#include <csignal>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nalspan {

namespace {

// Set before the scan; the handler may touch nothing else.
char gTemporaryList[4096] = {};

void OnMappingFault(int) {
    ::unlink(gTemporaryList);
    static const char message[] = "Unable to read Source file.... (Bus error)\n";
    [[maybe_unused]] const ssize_t written = ::write(2, message, sizeof message - 1);
    ::_exit(255);
}

} // namespace

SourceMap::SourceMap(std::FILE* file) {
    const int fd = ::fileno(file);
    struct stat st {};
    // An empty file is turned away too, as mmap refuses a length of zero.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        return;
    }
    void* mapped =
        ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
        return;
    }
    ::madvise(mapped, static_cast<std::size_t>(st.st_size), MADV_SEQUENTIAL);
    data_ = static_cast<const std::uint8_t*>(mapped);
    size_ = static_cast<std::size_t>(st.st_size);
}

SourceMap::~SourceMap() {
    // Still null when the constructor returned early.
    if (data_ != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    }
}

void RemoveListOnMappingFault(const std::string& temporaryList) {
    if (temporaryList.size() >= sizeof gTemporaryList) {
        return;
    }
    std::memcpy(gTemporaryList, temporaryList.c_str(), temporaryList.size() + 1);
    std::signal(SIGBUS, OnMappingFault);
}

} // namespace nalspan
