#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Compresses one file into a raw deflate stream (level 6, 32 KiB window, no header) followed
// by the CRC-32 of the input, least significant byte first. The output is replaced whole.
// Returns 0 on success, -1 when the paths are the same, a file cannot be opened, or a write
// fails (what was written so far stays in the output).
int DeflateCompressFile(const QString& inputPath, const QString& outputPath);

// The same stream for `size` bytes in memory: the bytes DeflateCompressFile would write for a
// file holding them. Empty when zlib cannot get its memory.
QByteArray DeflateWithCrc(const std::uint8_t* data, std::size_t size);
