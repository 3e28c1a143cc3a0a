#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nalspan_test {

struct ChildRun {
    bool started = false; // the program could be executed
    int exitCode = -1;    // 0..255; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs program with the arguments (not counting argv[0]) in workFolder, without a shell;
// standard input is empty and both output streams are captured through files in captureFolder.
ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& workFolder,
                  const std::filesystem::path& captureFolder);

// As RunChild, but the standard output goes into a pipe of which the test reads the first
// `keepBytes` bytes and then closes, as `program ... | head -c keepBytes` does.
ChildRun RunChildIntoShortPipe(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::filesystem::path& workFolder,
                               const std::filesystem::path& captureFolder, std::size_t keepBytes);

// The first executable file called name in a folder of PATH, or an empty path.
std::filesystem::path FindOnPath(const std::string& name);

} // namespace nalspan_test
