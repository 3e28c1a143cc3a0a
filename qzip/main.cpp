// qzip FILE: compresses FILE into BASE.qzp beside it, BASE being FILE up to the last '.' of its
// name (the whole name when it has none). The output is a raw deflate stream of the file
// followed by its CRC-32, the same form as the frame chunks of the movie files, so the board
// needs only one decompressor.
#include "rawdeflate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kVersion = "1.0";

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

void PrintUsage(std::FILE* to) {
    std::fputs("usage: qzip FILE\n"
               "Compresses FILE into BASE.qzp beside it (BASE is FILE up to the last '.' of its\n"
               "name): a raw deflate stream followed by the CRC-32 of FILE.\n"
               "  --help     show this text\n"
               "  --version  show the version\n",
               to);
}

std::string OutputPathFor(const std::string& input) {
    const std::size_t slash = input.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = input.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        return input + ".qzp";
    }
    return input.substr(0, dot) + ".qzp";
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "qzip: %s\n", what.c_str());
    return kFailed;
}

std::string Reason() {
    return std::strerror(errno);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage(stdout);
        return kOk;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("qzip %s\n", kVersion);
        return kOk;
    }
    if (argc != 2 || argv[1][0] == '\0') {
        std::fputs(argc < 2 ? "qzip: no file given\n" : "qzip: give exactly one file\n", stderr);
        PrintUsage(stderr);
        return kUsage;
    }

    const std::string inputPath = argv[1];
    const std::string outputPath = OutputPathFor(inputPath);
    std::error_code ec;
    const auto status = std::filesystem::status(inputPath, ec);
    if (ec) {
        return Fail("cannot read " + inputPath + ": " + ec.message());
    }
    if (!std::filesystem::is_regular_file(status)) {
        return Fail(inputPath + " is not a regular file");
    }
    if (SameFile(inputPath, outputPath)) {
        return Fail(inputPath + " would be its own output; give a file not ending in .qzp");
    }

    std::FILE* in = std::fopen(inputPath.c_str(), "rb");
    if (!in) {
        return Fail("cannot read " + inputPath + ": " + Reason());
    }
    std::FILE* out = std::fopen(outputPath.c_str(), "wb");
    if (!out) {
        const std::string reason = Reason();
        std::fclose(in);
        return Fail("cannot write " + outputPath + ": " + reason);
    }
    std::string error = RawDeflateWithCrc(in, out);
    std::fclose(in);
    if (std::fclose(out) != 0 && error.empty()) {
        error = "writing failed";
    }
    if (!error.empty()) {
        std::remove(outputPath.c_str()); // no half-written output is left behind
        return Fail(error + " (" + inputPath + " to " + outputPath + ")");
    }
    return kOk;
}
