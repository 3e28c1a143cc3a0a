#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace nalspan_test {

using Lengths = std::vector<std::uint64_t>;

// The lengths of a list file's text, one decimal number a line.
inline Lengths ParseLengthList(const std::string& text) {
    Lengths lengths;
    std::istringstream in(text);
    std::uint64_t length = 0;
    while (in >> length) {
        lengths.push_back(length);
    }
    return lengths;
}

} // namespace nalspan_test
