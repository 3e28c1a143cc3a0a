#pragma once

// Board files built by hand from their layouts, for the reader tests and the fuzz seeds.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <vector>

// A raw deflate stream of `data` (level 6, 32 KiB window) and its CRC-32, least significant
// byte first.
QByteArray DeflateChunk(const QByteArray& data);

// Frame pixel data of `width` x `height` pixels (even sizes), `pixelBytes` 3 or 4: blue, green,
// red 6-bit values that vary with the position and `seed`, and a zero fourth byte.
QByteArray SixBitFrame(int width, int height, int pixelBytes, int seed);

// A .qma (pixelBytes 3) or .qmd (4) file of the board size; each frame is its pixel data or
// empty for a missing frame. Chunks are padded to 16 bytes; every field as the writers set it.
QByteArray BuildFrameSequenceFile(bool qmd, int boardWidth, int boardHeight,
                                  const QList<QByteArray>& frames, int frameIntervalMs = 33);

// A .qia or .qib file holding `raw` pixel data, with header CRC and filler.
QByteArray BuildStillFile(bool qib, int width, int height, const QByteArray& raw);

// Pixel data of a picture of one colour: RGB565 (QIA) or the Y, U, V planes (QIB).
QByteArray SolidRgb565(int width, int height, std::uint16_t value);
QByteArray SolidYuv420(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v);

// An access unit as the stream tool cuts them: a 4-byte start code, a NAL header byte of
// `nalType` (first_mb bit set) and filler that holds no start code, `size` bytes in all.
QByteArray FakeAccessUnit(int size, std::uint8_t nalHeader, int seed);

// The usual fake stream: a first unit with a true sequence parameter set for pictures of
// `width` x `height` (the even board size), then pictures.
std::vector<QByteArray> FakeAccessUnits(const std::vector<int>& sizes, int width = 128,
                                        int height = 64);

// A sequence parameter set NAL unit (header byte first, emulation prevention in place) of a
// baseline stream whose pictures are `width` x `height`: whole macroblocks, cropped.
QByteArray SpsNalUnit(int width, int height);

// A .qmb file (QMB2 or QMC1) of the units, start codes overwritten, table of low 16 bits.
QByteArray BuildQmbFile(bool qmc1, int boardWidth, int boardHeight,
                        const std::vector<QByteArray>& units, int fps = 30);

// Rewrites the CRC-16 (and for QMC1 the check word) of a header after a test changed it.
void RefreshHeaderCheck(QByteArray& file);

// Header words, little-endian.
void SetWord16(QByteArray& bytes, int offset, std::uint32_t value);
void SetWord32(QByteArray& bytes, int offset, std::uint32_t value);
std::uint32_t Word32(const QByteArray& bytes, int offset);
