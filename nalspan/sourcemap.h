#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace nalspan {

// A regular file's bytes mapped into memory, read only and read ahead in sequence: the scan
// reads the file cache's pages where they lie, with no copy, and a file still on the disk is
// read ahead while the scan runs. Empty when the file cannot be mapped; the caller then reads
// it in blocks.
class SourceMap {
public:
    explicit SourceMap(std::FILE* file);
    ~SourceMap();
    SourceMap(const SourceMap&) = delete;
    SourceMap& operator=(const SourceMap&) = delete;

    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A mapped page that cannot be read (the file shrank, or the disk failed) ends the program:
// this removes `temporaryList` first and says so, as a failed read does.
void RemoveListOnMappingFault(const std::string& temporaryList);

} // namespace nalspan
