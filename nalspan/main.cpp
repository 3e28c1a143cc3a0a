// nalspan SrcFileName
// Lists the byte length of every access unit of an H.264 Annex B stream, one "%d\n" line each,
// in a file beside the stream whose name ends in "txt" instead of "264" or "jsv".

#include "accessunitscanner.h"
#include "streamname.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFailed = -1;
constexpr std::size_t kBlockSize = std::size_t{1} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int Fail(const char* message) {
    std::fputs(message, stderr);
    return kFailed;
}

std::size_t ReadBlock(std::FILE* file, std::vector<std::uint8_t>& block) {
    return std::fread(block.data(), 1, block.size(), file);
}

// Drops a list that could not be completed, so that a failed run leaves none.
int FailAndRemoveList(File& list, const std::string& listPath, const char* message) {
    list.reset();
    std::remove(listPath.c_str());
    return Fail(message);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Fail(">Usage : nalspan SrcFileName<\n");
    }
    const std::string sourcePath = argv[1];

    File source(std::fopen(sourcePath.c_str(), "rb"));
    std::vector<std::uint8_t> block(kBlockSize);
    std::size_t got = 0;
    if (source) {
        got = ReadBlock(source.get(), block);
    }
    // A folder can be opened on some systems but not read: that counts as not opened.
    if (!source || std::ferror(source.get())) {
        return Fail("Unable to open Source file....\n");
    }
    if (!nalspan::HasStreamEnding(sourcePath)) {
        return Fail(">Specified file is not H.264 bitstream<\n");
    }
    if (got == 0) {
        return Fail(">Specified file is empty<\n");
    }

    const std::string listPath = nalspan::LengthListPath(sourcePath);
    File list(std::fopen(listPath.c_str(), "w"));
    if (!list) {
        return Fail("Unable to open output file....\n");
    }
    std::printf(" Output file name : %s\n", listPath.c_str());

    // Printed unsigned and 64 bits wide: the same text as "%x"/"%d" for any length below 2^31.
    nalspan::AccessUnitScanner scanner([&list](std::uint64_t length) {
        std::printf("length = 0x%" PRIx64 "(%" PRIu64 ")\n", length, length);
        std::fprintf(list.get(), "%" PRIu64 "\n", length);
    });
    while (got > 0) {
        scanner.Feed({block.data(), got});
        got = ReadBlock(source.get(), block);
    }
    if (std::ferror(source.get())) {
        return FailAndRemoveList(list, listPath, "Unable to read Source file....\n");
    }
    scanner.Finish();

    const bool written = std::ferror(list.get()) == 0;
    if (std::fclose(list.release()) != 0 || !written) {
        return FailAndRemoveList(list, listPath, "Unable to write output file....\n");
    }
    return 0;
}
