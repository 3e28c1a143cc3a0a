/*
 * Recognises a stream by the last three characters of its path, compared case-sensitively and
 * without asking for a dot, and swaps them for the list's name: "a.264" gives "a.txt", while a
 * path under three characters gives just "txt".
 */
#include "streamname.h"

namespace nalspan {

namespace {

constexpr std::size_t kEndingLength = 3;

} // namespace

bool HasStreamEnding(std::string_view path) {
    if (path.size() < kEndingLength) {
        return false;
    }
    const std::string_view ending = path.substr(path.size() - kEndingLength);
    return ending == "264" || ending == "jsv";
}

std::string LengthListPath(std::string_view streamPath) {
    const std::size_t kept =
        streamPath.size() >= kEndingLength ? streamPath.size() - kEndingLength : 0;
    std::string listPath(streamPath.substr(0, kept));
    listPath += "txt";
    return listPath;
}

} // namespace nalspan
