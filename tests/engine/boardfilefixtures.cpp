/*
 * Builds board files in memory, byte by byte, so that readers can be tested against known
 * contents. Each builder starts from a zeroed 64-byte header with its magic, sets the
 * little-endian fields at fixed offsets, and appends the payload. Frame sequences and stills carry
 * deflate chunks, while QMB files carry H.264-like units made by the FakeAccessUnit functions and
 * SpsNalUnit. Where the format has a header CRC, RefreshHeaderCheck must run after the last change
 * to the first 32 bytes.
 */
#include "boardfilefixtures.h"

#include "engine/base/bytes.h"
#include "engine/base/crc16.h"
#include "engine/writers/qmbheader.h"

#include <zlib.h>

namespace {

// The non-const data() detaches a shared array first, so writing here never alters another copy.
// The pointer is good only until the array is resized, and the offset is not checked against the
// size.
std::uint8_t* At(QByteArray& bytes, int offset) {
    return reinterpret_cast<std::uint8_t*>(bytes.data()) + offset;
}

QByteArray Header(const char* magic) {
    QByteArray header(64, '\0');
    header.replace(0, 4, QByteArray(magic, 4));
    return header;
}

// A linear congruential generator with unsigned wrap-around, so the same seed gives the same
// filler on every run. Seed 99 starts with byte 0xb0. Callers fill first and set fields
// afterwards.
void FillRandom(QByteArray& header, int from, std::uint32_t seed) {
    for (int i = from; i < 64; ++i) {
        seed = seed * 1103515245u + 12345u;
        header[i] = static_cast<char>(seed >> 16);
    }
}

} // namespace

QByteArray DeflateChunk(const QByteArray& data) {
    z_stream zs{};
    // Negative window bits ask zlib for a raw stream with no header or trailer of its own, which
    // is why the CRC is added by hand below.
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for these settings, so a single deflate call with
    // Z_FINISH has room to complete. The array is cut to the bytes really produced afterwards.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zs, static_cast<uLong>(data.size()))),
                   '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(static_cast<qsizetype>(zs.total_out));
    deflateEnd(&zs);
    // The CRC is taken over the data before compression, so a reader can check it only after
    // inflating.
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size()));
    QByteArray tail(4, '\0');
    PutLe32(At(tail, 0), static_cast<std::uint32_t>(crc));
    return out + tail;
}

// The remainder by 64 keeps each colour in 0 to 63. With seed 0, pixel (5, 2) gets blue 15, green
// 10 and red 7; with seed 1 it gets 16, 17 and 20, so frames in a sequence can be told apart.
QByteArray SixBitFrame(int width, int height, int pixelBytes, int seed) {
    QByteArray frame(width * height * pixelBytes, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            char* p = frame.data() + (y * width + x) * pixelBytes;
            p[0] = static_cast<char>((x * 3 + seed) % 64);
            p[1] = static_cast<char>((y * 5 + seed * 7) % 64);
            p[2] = static_cast<char>((x + y + seed * 13) % 64);
        }
    }
    return frame;
}

QByteArray BuildFrameSequenceFile(bool qmd, int boardWidth, int boardHeight,
                                  const QList<QByteArray>& frames, int frameIntervalMs) {
    const int entryBytes = qmd ? 4 : 2;
    const std::uint32_t n = static_cast<std::uint32_t>(frames.size());
    const std::uint32_t evenW = RoundUpEven(static_cast<std::uint32_t>(boardWidth));
    const std::uint32_t evenH = RoundUpEven(static_cast<std::uint32_t>(boardHeight));
    // Chunks start at a multiple of 16 after the table. Four QMA entries end at 64 + 8 = 72, which
    // gives 80; four QMD entries end at 80 exactly.
    const std::uint32_t dataOffset = RoundUpTo(64 + n * entryBytes, 16);
    QByteArray file = Header(qmd ? "QMD1" : "QMA2");
    SetWord16(file, 4, boardWidth);
    SetWord16(file, 6, boardHeight);
    SetWord32(file, 8, evenW * evenH * (qmd ? 4 : 3));
    SetWord32(file, 12, n);
    SetWord16(file, 16, frameIntervalMs);
    SetWord16(file, 18, 64);
    SetWord32(file, 20, dataOffset);
    file.resize(dataOffset, '\0');
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        // A missing frame keeps its zero table entry and adds no bytes, so the next chunk follows
        // the previous one directly.
        if (frames[i].isEmpty()) {
            continue;
        }
        QByteArray chunk = DeflateChunk(frames[i]);
        // The table holds the padded size, so adding up the entries gives the offset of each
        // chunk.
        chunk.resize(RoundUpTo(static_cast<std::uint32_t>(chunk.size()), 16), '\0');
        largest = std::max(largest, static_cast<std::uint32_t>(chunk.size()));
        if (qmd) {
            SetWord32(file, 64 + 4 * i, chunk.size());
        } else {
            SetWord16(file, 64 + 2 * i, chunk.size());
        }
        file += chunk;
    }
    SetWord32(file, 24, RoundUpTo(largest, 256));
    return file;
}

QByteArray BuildStillFile(bool qib, int width, int height, const QByteArray& raw) {
    QByteArray file = Header(qib ? "QIB1" : "QIA1");
    // The filler begins right after the CRC word at 32, outside the 32 bytes the CRC covers.
    FillRandom(file, 34, 99);
    const std::uint32_t pixels = static_cast<std::uint32_t>(width * height);
    const QByteArray payload = DeflateChunk(raw);
    SetWord16(file, 4, width);
    SetWord16(file, 6, height);
    // This size follows from the picture, while the word at 28 is the real length of `raw`, so a
    // test can make the two disagree. For 16 x 8 pixels it is 192 for QIB and 256 for QIA.
    SetWord32(file, 8, qib ? pixels * 3 / 2 : pixels * 2);
    SetWord32(file, 12, 1);
    SetWord16(file, 16, 0);
    SetWord16(file, 18, 0);
    SetWord32(file, 20, 64);
    SetWord32(file, 24, payload.size());
    SetWord32(file, 28, raw.size());
    RefreshHeaderCheck(file);
    return file + payload;
}

QByteArray SolidRgb565(int width, int height, std::uint16_t value) {
    QByteArray raw(width * height * 2, '\0');
    for (int i = 0; i < width * height; ++i) {
        PutLe16(At(raw, 2 * i), value);
    }
    return raw;
}

// Both chroma planes have half the width and height, so the sizes must be even: 16 x 8 gives 128 +
// 32 + 32 = 192 bytes.
QByteArray SolidYuv420(int width, int height, std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    const int chroma = (width / 2) * (height / 2);
    return QByteArray(width * height, static_cast<char>(y)) +
           QByteArray(chroma, static_cast<char>(u)) + QByteArray(chroma, static_cast<char>(v));
}

QByteArray FakeAccessUnit(int size, std::uint8_t nalHeader, int seed) {
    QByteArray unit(size, '\0');
    const char head[6] = {0, 0, 0, 1, static_cast<char>(nalHeader), static_cast<char>(0x88)};
    for (int i = 0; i < size; ++i) {
        // Filler bytes 0x10 to 0x4f: never a zero, so never a start code.
        unit[i] = i < 6 ? head[i] : static_cast<char>(0x10 + (i * 7 + seed) % 64);
    }
    return unit;
}

std::vector<QByteArray> FakeAccessUnits(const std::vector<int>& sizes, int width, int height) {
    std::vector<QByteArray> units;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // The first unit opens with a sequence parameter set; later IDR units begin at their
        // picture parameter set, the others with a P slice.
        const std::uint8_t header = i == 0 ? 0x67 : (i % 5 == 0 ? 0x68 : 0x41);
        QByteArray unit = FakeAccessUnit(sizes[i], header, static_cast<int>(i));
        if (i == 0) {
            // The parameter set goes in behind the 4-byte start code and overwrites as many bytes
            // as it has, so the unit keeps its requested size. A unit too short for it stays plain
            // filler.
            const QByteArray sps = SpsNalUnit(width, height);
            if (unit.size() >= 4 + sps.size()) {
                unit.replace(4, sps.size(), sps);
            }
        }
        units.push_back(unit);
    }
    return units;
}

namespace {

// Bits written most significant first, exp-Golomb codes as H.264 writes them.
class BitWriter {
public:
    void Bit(int bit) {
        // A new zero byte is added only when the previous one is full, so only 1 bits need to be
        // written into it.
        if (count_ % 8 == 0) {
            bytes_.append('\0');
        }
        if (bit) {
            bytes_[bytes_.size() - 1] = static_cast<char>(bytes_.back() | (0x80 >> (count_ % 8)));
        }
        ++count_;
    }
    void Bits(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            Bit((value >> i) & 1);
        }
    }
    // Writes value + 1 in binary, preceded by one zero fewer than it has digits. Value 0 becomes
    // 1, and value 3 becomes 00100.
    void Ue(std::uint32_t value) {
        const std::uint32_t code = value + 1;
        int length = 0;
        while ((code >> length) > 1) {
            ++length;
        }
        Bits(0, length);
        Bits(code, length + 1);
    }
    QByteArray Finish() {
        Bit(1); // rbsp_stop_one_bit, then zeros to the byte end
        return bytes_;
    }

private:
    QByteArray bytes_;
    int count_ = 0;
};

} // namespace

QByteArray SpsNalUnit(int width, int height) {
    // H.264 codes whole 16 x 16 macroblocks, so sizes are rounded up and the excess is cropped. 16
    // x 8 takes one macroblock with 8 rows cropped; 128 x 64 takes 8 x 4 with none.
    const int widthMbs = (width + 15) / 16;
    const int heightMbs = (height + 15) / 16;
    const int cropRight = widthMbs * 16 - width;
    const int cropBottom = heightMbs * 16 - height;
    BitWriter bits;
    bits.Bits(66, 8);   // baseline
    bits.Bits(0xc0, 8); // constraint flags
    bits.Bits(30, 8);   // level
    bits.Ue(0);         // seq_parameter_set_id
    bits.Ue(0);         // log2_max_frame_num_minus4
    bits.Ue(0);         // pic_order_cnt_type
    bits.Ue(0);         // log2_max_pic_order_cnt_lsb_minus4
    bits.Ue(1);         // max_num_ref_frames
    bits.Bit(0);        // gaps_in_frame_num_value_allowed_flag
    bits.Ue(widthMbs - 1);
    bits.Ue(heightMbs - 1);
    bits.Bit(1); // frame_mbs_only_flag
    bits.Bit(1); // direct_8x8_inference_flag
    const bool crop = cropRight != 0 || cropBottom != 0;
    bits.Bit(crop ? 1 : 0);
    if (crop) {
        // The order is left, right, top, bottom. Offsets count in steps of two luma samples for
        // 4:2:0 frames, so 8 rows are written as 4, and only even sizes can be expressed.
        bits.Ue(0);
        bits.Ue(cropRight / 2);
        bits.Ue(0);
        bits.Ue(cropBottom / 2);
    }
    bits.Bit(0); // vui_parameters_present_flag
    const QByteArray rbsp = bits.Finish();
    QByteArray nal(1, static_cast<char>(0x67));
    int zeros = 0;
    for (char c : rbsp) {
        const auto b = static_cast<std::uint8_t>(c);
        // Two zeros followed by a byte up to 3 could be read as a start code, so 00 00 01 becomes
        // 00 00 03 01. The count restarts after the inserted byte, and the current byte is then
        // counted afresh.
        if (zeros >= 2 && b <= 3) {
            nal.append('\3');
            zeros = 0;
        }
        zeros = b == 0 ? zeros + 1 : 0;
        nal.append(c);
    }
    return nal;
}

QByteArray BuildQmbFile(bool qmc1, int boardWidth, int boardHeight,
                        const std::vector<QByteArray>& units, int fps) {
    const std::uint32_t n = static_cast<std::uint32_t>(units.size());
    const std::uint32_t evenW = RoundUpEven(static_cast<std::uint32_t>(boardWidth));
    const std::uint32_t evenH = RoundUpEven(static_cast<std::uint32_t>(boardHeight));
    const std::uint32_t dataOffset = RoundUpTo(64 + 2 * n, 16);
    QByteArray file = Header(qmc1 ? "QMC1" : "QMB2");
    // For QMC1 the filler starts two bytes later, because its second check word takes 34 and 35.
    FillRandom(file, qmc1 ? 36 : 34, 7);
    SetWord16(file, 4, boardWidth);
    SetWord16(file, 6, boardHeight);
    SetWord32(file, 8, evenW * evenH * 3);
    SetWord32(file, qmc1 ? 28 : 12, n);
    SetWord16(file, 16, 1800 / fps);
    SetWord16(file, 18, 64);
    SetWord32(file, 20, dataOffset);
    std::uint32_t largest = 0;
    file.resize(dataOffset, '\0');
    QByteArray stream;
    std::uint32_t seed = 5;
    for (std::uint32_t i = 0; i < n; ++i) {
        largest = std::max(largest, static_cast<std::uint32_t>(units[i].size()));
        // A unit of 70000 bytes is entered as 4464, so the table alone does not give its size. The
        // largest size is kept in full in the word at 24.
        SetWord16(file, 64 + 2 * i, units[i].size() & 0xffff);
        QByteArray unit = units[i];
        // The four start code bytes are replaced by pseudo-random ones, so a reader cannot find
        // units by searching for start codes.
        for (int k = 0; k < 4 && k < unit.size(); ++k) {
            seed = seed * 1103515245u + 12345u;
            unit[k] = static_cast<char>(seed >> 16);
        }
        stream += unit;
    }
    SetWord32(file, 24, largest);
    RefreshHeaderCheck(file);
    return file + stream;
}

// The CRC covers bytes 0 to 31 and is stored right behind them, so refreshing twice gives the same
// result. It must not be used on QMA or QMD files, whose bytes from 28 on are reserved zeros.
void RefreshHeaderCheck(QByteArray& file) {
    const auto* h = reinterpret_cast<const std::uint8_t*>(file.constData());
    const std::uint16_t crc = Crc16Xmodem(h, 32);
    SetWord16(file, 32, crc);
    if (file.startsWith("QMC1")) {
        SetWord16(file, 34, crc ^ kQmc1HeaderCheckMask);
    }
}

void SetWord16(QByteArray& bytes, int offset, std::uint32_t value) {
    PutLe16(At(bytes, offset), value);
}

void SetWord32(QByteArray& bytes, int offset, std::uint32_t value) {
    PutLe32(At(bytes, offset), value);
}

// Reads a field back so that a test can change it relative to its present value.
std::uint32_t Word32(const QByteArray& bytes, int offset) {
    return GetLe32(reinterpret_cast<const std::uint8_t*>(bytes.constData()) + offset);
}
