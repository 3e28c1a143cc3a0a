/*
 * Finds the first sequence parameter set in an H.264 byte stream and works out the picture size
 * from it. FirstSpsUnit gives a view of the unit, and ReadSpsPictureSize strips the emulation
 * prevention bytes and walks the fields bit by bit. Most fields have variable length, so each one
 * before the size must be read in order even though its value is dropped. Errors are not checked
 * field by field: the bit reader keeps a flag that is tested once, after the last field.
 */
#include "engine/readers/h264sps.h"

#include <array>
#include <vector>

namespace {

constexpr int kSpsType = 7;
constexpr int kMaxUe = 31; // leading zeros of a 32-bit exp-Golomb value

// Bits of an RBSP, most significant first; reading past the end sets a flag and gives zeros.
class BitReader {
public:
    explicit BitReader(std::vector<std::uint8_t> rbsp) : rbsp_(std::move(rbsp)) {}

    // Once set, the flag stays set, so one test after a run of reads covers them all.
    bool Overran() const { return overran_; }

    std::uint32_t Bit() {
        if (at_ >= rbsp_.size() * 8) {
            overran_ = true;
            return 0;
        }
        const std::uint32_t bit = (rbsp_[at_ / 8] >> (7 - at_ % 8)) & 1u;
        ++at_;
        return bit;
    }

    std::uint32_t Bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 1) | Bit();
        }
        return value;
    }

    // ue(v): leading zeros, a one, then as many bits again.
    std::uint32_t Ue() {
        int zeros = 0;
        // Past the end Bit() gives zeros for ever, so the loop has to watch the flag too. A run of
        // more than 31 zeros sets the same flag, as the value would not fit 32 bits.
        while (Bit() == 0) {
            if (overran_ || ++zeros > kMaxUe) {
                overran_ = true;
                return 0;
            }
        }
        // For 00101 there are two zeros: (1 << 2) - 1 = 3, plus the two bits 01, gives 4.
        return ((1u << zeros) - 1) + Bits(zeros);
    }

    // Maps the unsigned codes 1, 2, 3, 4 to 1, -1, 2, -2. The largest code Ue() returns is 2^32 -
    // 2, so neither k + 1 nor the result overflows.
    std::int32_t Se() {
        const std::uint32_t k = Ue();
        return (k & 1) ? static_cast<std::int32_t>((k + 1) / 2) : -static_cast<std::int32_t>(k / 2);
    }

private:
    std::vector<std::uint8_t> rbsp_;
    std::size_t at_ = 0;
    bool overran_ = false;
};

// The payload after the NAL header with every 00 00 03 turned back into 00 00.
std::vector<std::uint8_t> Rbsp(std::span<const std::uint8_t> nal) {
    std::vector<std::uint8_t> out;
    out.reserve(nal.size());
    int zeros = 0;
    // Starts at 1 to leave out the NAL header byte.
    for (std::size_t i = 1; i < nal.size(); ++i) {
        const std::uint8_t b = nal[i];
        if (zeros >= 2 && b == 3) {
            // The count starts again after a dropped 03, so 00 00 03 00 00 03 loses both of its 03
            // bytes.
            zeros = 0;
            continue;
        }
        zeros = b == 0 ? zeros + 1 : 0;
        out.push_back(b);
    }
    return out;
}

// Only these profiles carry the chroma format, bit depths and scaling lists. Taking the wrong
// branch would shift every later field.
bool HasChromaFields(std::uint32_t profile) {
    static constexpr std::array kProfiles{100u, 110u, 122u, 244u, 44u,  83u, 86u,
                                          118u, 128u, 138u, 139u, 134u, 135u};
    for (std::uint32_t p : kProfiles) {
        if (p == profile) {
            return true;
        }
    }
    return false;
}

void SkipScalingList(BitReader& bits, int size) {
    int last = 8;
    int next = 8;
    for (int j = 0; j < size; ++j) {
        // Once `next` is 0 the rest of the list repeats `last` and takes no more bits from the
        // stream. A first delta of -8 gives (8 - 8 + 256) % 256 = 0, so such a list is one code
        // long.
        if (next != 0) {
            next = (last + bits.Se() + 256) % 256;
        }
        last = next == 0 ? last : next;
    }
}

} // namespace

std::optional<SpsPictureSize> ReadSpsPictureSize(std::span<const std::uint8_t> nal) {
    if (nal.empty() || (nal[0] & 0x1f) != kSpsType) {
        return std::nullopt;
    }
    BitReader bits(Rbsp(nal));
    const std::uint32_t profile = bits.Bits(8);
    bits.Bits(16); // constraint flags, level
    bits.Ue();     // seq_parameter_set_id
    // 4:2:0 applies when the profile does not carry the field.
    std::uint32_t chromaFormat = 1;
    bool separatePlanes = false;
    if (HasChromaFields(profile)) {
        chromaFormat = bits.Ue();
        if (chromaFormat == 3) {
            separatePlanes = bits.Bit() != 0;
        }
        bits.Ue();  // bit_depth_luma_minus8
        bits.Ue();  // bit_depth_chroma_minus8
        bits.Bit(); // qpprime_y_zero_transform_bypass_flag
        if (bits.Bit() != 0) {
            const int lists = chromaFormat == 3 ? 12 : 8;
            for (int i = 0; i < lists; ++i) {
                if (bits.Bit() != 0) {
                    // The first six lists are 4x4 with 16 entries, the others 8x8 with 64. Each
                    // has its own presence flag.
                    SkipScalingList(bits, i < 6 ? 16 : 64);
                }
            }
        }
    }
    bits.Ue(); // log2_max_frame_num_minus4
    const std::uint32_t pocType = bits.Ue();
    if (pocType == 0) {
        bits.Ue(); // log2_max_pic_order_cnt_lsb_minus4
    } else if (pocType == 1) {
        bits.Bit(); // delta_pic_order_always_zero_flag
        bits.Se();  // offset_for_non_ref_pic
        bits.Se();  // offset_for_top_to_bottom_field
        const std::uint32_t cycle = bits.Ue();
        // `cycle` comes from the stream and may be huge; the overrun test ends the loop with the
        // data.
        for (std::uint32_t i = 0; i < cycle && !bits.Overran(); ++i) {
            bits.Se();
        }
    }
    bits.Ue();  // max_num_ref_frames
    bits.Bit(); // gaps_in_frame_num_value_allowed_flag
    const std::uint64_t widthMbs = std::uint64_t{bits.Ue()} + 1;
    const std::uint64_t heightMapUnits = std::uint64_t{bits.Ue()} + 1;
    const bool frameMbsOnly = bits.Bit() != 0;
    if (!frameMbsOnly) {
        bits.Bit(); // mb_adaptive_frame_field_flag
    }
    bits.Bit(); // direct_8x8_inference_flag
    std::uint64_t cropLeft = 0, cropRight = 0, cropTop = 0, cropBottom = 0;
    if (bits.Bit() != 0) {
        cropLeft = bits.Ue();
        cropRight = bits.Ue();
        cropTop = bits.Ue();
        cropBottom = bits.Ue();
    }
    if (bits.Overran() || chromaFormat > 3) {
        return std::nullopt;
    }
    // Without frame_mbs_only_flag the map units count field rows, so both the height and the
    // vertical crop unit double.
    const std::uint64_t fieldFactor = frameMbsOnly ? 1 : 2;
    const bool monochrome = chromaFormat == 0 || separatePlanes;
    const std::uint64_t cropUnitX = monochrome || chromaFormat == 3 ? 1 : 2;
    // Only 4:2:0 halves chroma vertically, while 4:2:2 halves it just horizontally, hence the
    // different test from cropUnitX.
    const std::uint64_t cropUnitY = (monochrome || chromaFormat != 1 ? 1 : 2) * fieldFactor;
    SpsPictureSize size;
    const std::uint64_t codedWidth = widthMbs * 16;
    // For 1080p in 4:2:0, 68 map units give 1088 rows, and a bottom crop of 4 units of 2 rows
    // leaves 1080.
    const std::uint64_t codedHeight = heightMapUnits * 16 * fieldFactor;
    const std::uint64_t cropX = cropUnitX * (cropLeft + cropRight);
    const std::uint64_t cropY = cropUnitY * (cropTop + cropBottom);
    // Keeps the narrowing to int exact and the subtractions below above zero: a crop that leaves
    // no pixel is refused.
    if (codedWidth > INT32_MAX || codedHeight > INT32_MAX || cropX >= codedWidth ||
        cropY >= codedHeight) {
        return std::nullopt;
    }
    size.codedWidth = static_cast<int>(codedWidth);
    size.codedHeight = static_cast<int>(codedHeight);
    size.width = static_cast<int>(codedWidth - cropX);
    size.height = static_cast<int>(codedHeight - cropY);
    return size;
}

namespace {

bool StartCodeAt(std::span<const std::uint8_t> stream, std::size_t i) {
    return i + 3 <= stream.size() && stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1;
}

} // namespace

std::span<const std::uint8_t> NalUnitAt(std::span<const std::uint8_t> stream, std::size_t begin) {
    if (begin >= stream.size()) {
        return {};
    }
    std::size_t end = begin;
    // With a four-byte start code (00 00 00 01) the unit keeps the first zero at its end, which
    // does not disturb the fields read before it.
    while (end < stream.size() && !StartCodeAt(stream, end)) {
        ++end;
    }
    return stream.subspan(begin, end - begin);
}

std::span<const std::uint8_t> FirstSpsUnit(std::span<const std::uint8_t> stream) {
    // The bound keeps the header byte at i + 3 inside the stream. A header of 0x67 gives 7 after
    // the mask.
    for (std::size_t i = 0; i + 3 < stream.size(); ++i) {
        if (StartCodeAt(stream, i) && (stream[i + 3] & 0x1f) == kSpsType) {
            return NalUnitAt(stream, i + 3);
        }
    }
    return {};
}
