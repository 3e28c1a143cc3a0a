#pragma once

#include <QString>

// Compresses one file into a raw deflate stream (level 6, 32 KiB window, no header) followed
// by the CRC-32 of the input, least significant byte first. The output is replaced whole.
// Returns 0 on success, -1 when the paths are the same, a file cannot be opened, or a write
// fails (what was written so far stays in the output).
int DeflateCompressFile(const QString& inputPath, const QString& outputPath);
