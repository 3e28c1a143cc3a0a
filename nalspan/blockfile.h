#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

// A C file that closes itself, and blocks of memory aligned to a page: the system copies file
// data several times faster into memory aligned at least to a cache line.

inline constexpr std::align_val_t kBlockAlignment{4096};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct BlockDeleter {
    void operator()(std::uint8_t* block) const { ::operator delete[](block, kBlockAlignment); }
};
using Block = std::unique_ptr<std::uint8_t[], BlockDeleter>;

inline Block NewBlock(std::size_t size) {
    return Block(static_cast<std::uint8_t*>(::operator new[](size, kBlockAlignment)));
}
