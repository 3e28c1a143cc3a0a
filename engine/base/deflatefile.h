#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

// Compresses one file into a raw deflate stream (level 6, 32 KiB window, no header) followed
// by the CRC-32 of the input, least significant byte first. The output is replaced whole.
// Returns 0 on success, -1 when the paths are the same, a file cannot be opened, or a write
// fails (what was written so far stays in the output).
int DeflateCompressFile(const QString& inputPath, const QString& outputPath);

// The same stream for `size` bytes in memory: the bytes DeflateCompressFile would write for a
// file holding them. Empty when zlib cannot get its memory.
QByteArray DeflateWithCrc(const std::uint8_t* data, std::size_t size);

struct z_stream_s;

// How a compression shares the processor: in one go, or in pieces of kYieldingPieceBytes with
// the processor offered between them to any thread that waits for it, for work done beside a
// program that should not wait for it. Both give the same bytes.
enum class CompressPace { AtOnce, Yielding };
inline constexpr std::size_t kYieldingPieceBytes = 16 * 1024;

// DeflateWithCrc for many inputs in turn: one compressor, reset between inputs instead of
// being set up again, giving the same bytes. One object serves one thread at a time.
class RawDeflater {
public:
    RawDeflater();
    ~RawDeflater();
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    // The stream for `size` bytes; empty when zlib cannot get its memory.
    QByteArray Compress(const std::uint8_t* data, std::size_t size,
                        CompressPace pace = CompressPace::AtOnce);

private:
    std::unique_ptr<z_stream_s> stream_;
    bool open_ = false;   // set up; ended with the object
    bool usable_ = false; // open, and ready for the next input
};
