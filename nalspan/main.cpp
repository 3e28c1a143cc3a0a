// nalspan SrcFileName
// Lists the byte length of every access unit of an H.264 Annex B stream, one "%d\n" line each,
// in a file beside the stream whose name ends in "txt" instead of "264" or "jsv".

#include "accessunitscanner.h"
#include "blockfile.h"
#include "streamname.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int kFailed = -1;
// Blocks small enough to be scanned while they are still in the processor's cache.
constexpr std::size_t kBlockSize = std::size_t{1} << 18;

std::size_t ReadBlock(std::FILE* file, const Block& block) {
    return std::fread(block.get(), 1, kBlockSize, file);
}

int Fail(const char* message) {
    std::fputs(message, stderr);
    return kFailed;
}

// Writes "length = 0x%x(%d)\n" to the console and "%d\n" to the list. The length is formatted
// unsigned and 64 bits wide, which gives the same text for every length below 2^31.
void PrintLength(std::uint64_t length, std::FILE* console, std::FILE* list) {
    char line[64] = "length = 0x";
    constexpr std::size_t kPrefix = sizeof "length = 0x" - 1;
    char* end = std::to_chars(line + kPrefix, line + sizeof line, length, 16).ptr;
    *end++ = '(';
    char* const decimal = end;
    end = std::to_chars(end, line + sizeof line, length).ptr;
    const std::size_t decimalLength = static_cast<std::size_t>(end - decimal);
    *end++ = ')';
    *end++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(end - line), console);
    std::fwrite(decimal, 1, decimalLength, list);
    std::fputc('\n', list);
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
    const Block block = NewBlock(kBlockSize);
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

    nalspan::AccessUnitScanner scanner(
        [&list](std::uint64_t length) { PrintLength(length, stdout, list.get()); });
    while (got > 0) {
        scanner.Feed({block.get(), got});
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
