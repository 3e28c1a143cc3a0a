#pragma once

#include <string>
#include <string_view>

namespace nalspan {

// True when the path's last three characters are "264" or "jsv" (case-sensitive).
bool HasStreamEnding(std::string_view path);

// The length list's path: the stream path with its last three characters replaced by "txt".
// Only for paths that HasStreamEnding accepts.
std::string LengthListPath(std::string_view streamPath);

} // namespace nalspan
