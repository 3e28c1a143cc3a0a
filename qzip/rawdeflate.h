#pragma once

#include <cstdio>
#include <string>

// Writes `in` to `out` as a raw deflate stream (level 6, 32 KiB window, no header) followed by
// the CRC-32 of the input, least significant byte first. Returns an empty string on success,
// else what went wrong.
std::string RawDeflateWithCrc(std::FILE* in, std::FILE* out);
