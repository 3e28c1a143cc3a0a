// Stands in for the length tool in the writer's tests: writes the list beside the stream given
// as the one argument (its last three characters replaced by "txt"), with the lines of
// QMB_FAKE_LIST separated by ','. The word "size" stands for the stream's size.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        return -1;
    }
    const std::string stream = argv[1];
    if (stream.size() < 3) {
        return -1;
    }
    const std::string list = stream.substr(0, stream.size() - 3) + "txt";
    const char* lines = std::getenv("QMB_FAKE_LIST");
    std::string text = lines != nullptr ? lines : "";
    std::ofstream out(list, std::ios::binary | std::ios::trunc);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string line = text.substr(start, comma - start);
        if (line == "size") {
            out << std::filesystem::file_size(stream);
        } else {
            out << line;
        }
        out << '\n';
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return 0;
}
