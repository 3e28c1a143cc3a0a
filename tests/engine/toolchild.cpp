// A child for the tool runner tests: writes its working folder and arguments, one per line,
// to toolchild-report.txt in its working folder. "exit=N" ends with code N, "sleep=MS" waits,
// "say=TEXT" writes TEXT and a line end to standard output, "err=TEXT" to standard error;
// "gate=NAME" makes NAME.waiting in its working folder and goes on once NAME exists there (a gate
// the test holds); "copy" writes what it reads from standard input to standard output until
// the input ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    std::ofstream report("toolchild-report.txt", std::ios::binary | std::ios::trunc);
    report << std::filesystem::current_path().string() << '\n';
    int code = 0;
    for (int i = 1; i < argc; ++i) {
        report << argv[i] << '\n' << std::flush;
        if (std::strncmp(argv[i], "exit=", 5) == 0) {
            code = std::atoi(argv[i] + 5);
        } else if (std::strncmp(argv[i], "say=", 4) == 0) {
            std::printf("%s\n", argv[i] + 4);
            std::fflush(stdout);
        } else if (std::strncmp(argv[i], "err=", 4) == 0) {
            std::fprintf(stderr, "%s\n", argv[i] + 4);
        } else if (std::strncmp(argv[i], "gate=", 5) == 0) {
            const std::filesystem::path gate(argv[i] + 5);
            std::ofstream(gate.string() + ".waiting").close();
            while (!std::filesystem::exists(gate)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else if (std::strcmp(argv[i], "copy") == 0) {
            char buffer[65536];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
                std::fwrite(buffer, 1, got, stdout);
            }
            std::fflush(stdout);
        } else if (std::strncmp(argv[i], "sleep=", 6) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[i] + 6)));
        }
    }
    report.close();
    std::fputs("toolchild done\n", stderr);
    return code;
}
