// nalspan SrcFileName
// Lists the byte length of every access unit of an H.264 Annex B stream, one "%d\n" line each,
// in a file beside the stream whose name ends in "txt" instead of "264" or "jsv". The list is
// written under a temporary name and renamed when whole: a failed run leaves no new list.

#include "accessunitscanner.h"
#include "blockfile.h"
#include "sourcemap.h"
#include "streamname.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

constexpr int kFailed = -1;
// Blocks small enough to be scanned while they are still in the processor's cache.
constexpr std::size_t kBlockSize = std::size_t{1} << 18;

int Fail(const char* message) {
    std::fputs(message, stderr);
    return kFailed;
}

// "<message> (<the system's text for the error>)".
int Fail(const char* message, int error) {
    std::fprintf(stderr, "%s (%s)\n", message,
                 error != 0 ? std::strerror(error) : "the system gave no cause");
    return kFailed;
}

// A stream written to, which keeps the error number of its first failed write.
struct Output {
    std::FILE* file;
    int error = 0;

    void Write(const char* data, std::size_t size) {
        if (error == 0 && (std::fwrite(data, 1, size, file) != size || std::ferror(file))) {
            error = errno;
        }
    }
};

// Writes "length = 0x%x(%d)\n" to the console and "%d\n" to the list. The length is formatted
// unsigned and 64 bits wide, which gives the same text for every length below 2^31.
void PrintLength(std::uint64_t length, Output& console, Output& list) {
    char line[64] = "length = 0x";
    constexpr std::size_t kPrefix = sizeof "length = 0x" - 1;
    char* end = std::to_chars(line + kPrefix, line + sizeof line, length, 16).ptr;
    *end++ = '(';
    char* const decimal = end;
    end = std::to_chars(end, line + sizeof line, length).ptr;
    const std::size_t decimalLength = static_cast<std::size_t>(end - decimal);
    *end++ = ')';
    *end++ = '\n';
    console.Write(line, static_cast<std::size_t>(end - line));
    list.Write(decimal, decimalLength);
    list.Write("\n", 1);
}

// Creates a file of a short new name beside the list, so that it fits wherever the list's own
// name does; `path` is set to its name. Null, with errno set, when none could be created.
std::FILE* CreateTemporaryList(const std::string& listPath, std::string& path) {
    const std::size_t slash = listPath.find_last_of("/\\");
    const std::string folder =
        slash == std::string::npos ? std::string() : listPath.substr(0, slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".nalspan%08x.tmp", static_cast<unsigned>(random()));
        path = folder + name;
        errno = 0;
        if (std::FILE* file = std::fopen(path.c_str(), "wx")) {
            return file;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A console that closes early is a failed write (EPIPE), not the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (argc < 2) {
        return Fail(">Usage : nalspan SrcFileName<\n");
    }
    const std::string sourcePath = argv[1];

    errno = 0;
    File source(std::fopen(sourcePath.c_str(), "rb"));
    const Block first = NewBlock(kBlockSize);
    std::size_t got = 0;
    if (source) {
        got = std::fread(first.get(), 1, kBlockSize, source.get());
    }
    // A folder can be opened on some systems but not read: that counts as not opened.
    if (!source || std::ferror(source.get())) {
        return Fail("Unable to open Source file....", errno);
    }
    if (!nalspan::HasStreamEnding(sourcePath)) {
        return Fail(">Specified file is not H.264 bitstream<\n");
    }
    if (got == 0) {
        return Fail(">Specified file is empty<\n");
    }

    const std::string listPath = nalspan::LengthListPath(sourcePath);
    std::error_code notAsked;
    if (std::filesystem::is_directory(listPath, notAsked)) {
        return Fail("Unable to open output file....", EISDIR);
    }
    std::string temporaryPath;
    File listFile(CreateTemporaryList(listPath, temporaryPath));
    if (!listFile) {
        return Fail("Unable to open output file....", errno);
    }
    // From here on every failure removes the temporary list.
    const auto failAndRemove = [&](const char* message, int error) {
        listFile.reset();
        std::remove(temporaryPath.c_str());
        return Fail(message, error);
    };
    Output console{stdout};
    Output list{listFile.get()};
    std::printf(" Output file name : %s\n", listPath.c_str());

    nalspan::AccessUnitScanner scanner(
        [&](std::uint64_t length) { PrintLength(length, console, list); });
    int readError = 0;
    const nalspan::SourceMap map(source.get());
    if (const std::span<const std::uint8_t> bytes = map.Bytes(); !bytes.empty()) {
        nalspan::RemoveListOnMappingFault(temporaryPath);
        for (std::size_t at = 0; at < bytes.size() && console.error == 0 && list.error == 0;
             at += kBlockSize) {
            scanner.Feed(bytes.subspan(at, std::min(kBlockSize, bytes.size() - at)));
        }
    } else {
        while (got > 0 && console.error == 0 && list.error == 0) {
            scanner.Feed({first.get(), got});
            got = std::fread(first.get(), 1, kBlockSize, source.get());
        }
        readError = std::ferror(source.get()) ? errno : 0;
    }
    if (readError != 0) {
        return failAndRemove("Unable to read Source file....", readError);
    }
    scanner.Finish();
    if (console.error == 0 && std::fflush(stdout) != 0) {
        console.error = errno;
    }
    if (console.error != 0) {
        return failAndRemove("Unable to write to the console....", console.error);
    }
    if (list.error == 0 && std::fflush(list.file) != 0) {
        list.error = errno;
    }
    if (list.error == 0 && std::fclose(listFile.release()) != 0) {
        list.error = errno;
    }
    if (list.error != 0) {
        return failAndRemove("Unable to write output file....", list.error);
    }
    if (std::rename(temporaryPath.c_str(), listPath.c_str()) != 0) {
        return failAndRemove("Unable to write output file....", errno);
    }
    return 0;
}
