#pragma once

// Builders of H.264 Annex B byte streams for the scanner's tests and benchmark. Only the
// bytes the access-unit rule looks at are real: start codes, NAL header bytes and the top bit
// of the byte behind the header; payloads are random.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace nalspan_test {

// NAL header bytes as an encoder writes them.
inline constexpr std::uint8_t kNonIdrSlice = 0x41;
inline constexpr std::uint8_t kIdrSlice = 0x65;
inline constexpr std::uint8_t kSei = 0x06;
inline constexpr std::uint8_t kSps = 0x67;
inline constexpr std::uint8_t kPps = 0x68;
inline constexpr std::uint8_t kAccessUnitDelimiter = 0x09;

class AnnexBWriter {
public:
    explicit AnnexBWriter(std::uint64_t seed = 1) : rng_(seed) {}

    // Appends a start code of startCodeBytes (3 or 4), the header byte, one byte whose top
    // bit is `first`, and payloadBytes random bytes (escaped so that they hold no start code
    // unless `escape` is false). Returns the offset of the start code.
    std::size_t Nal(std::uint8_t header, bool first, std::size_t payloadBytes = 16,
                    int startCodeBytes = 4, bool escape = true) {
        const std::size_t offset = bytes_.size();
        if (startCodeBytes == 4) {
            bytes_.push_back(0x00);
        }
        bytes_.insert(bytes_.end(), {0x00, 0x00, 0x01, header});
        const std::uint8_t second = static_cast<std::uint8_t>(Next());
        bytes_.push_back(first ? (second | 0x80) : (second & 0x7F));
        zeros_ = bytes_.back() == 0 ? 1 : 0;
        for (std::size_t i = 0; i < payloadBytes; ++i) {
            // The last byte holds the stop bit, as rbsp_trailing_bits does.
            Put(i + 1 == payloadBytes ? 0x80 : static_cast<std::uint8_t>(Next()), escape);
        }
        return offset;
    }

    std::size_t Raw(std::initializer_list<std::uint8_t> bytes) {
        const std::size_t offset = bytes_.size();
        bytes_.insert(bytes_.end(), bytes);
        return offset;
    }

    // Random bytes without zero bytes, so they cannot hold or complete a start code.
    std::size_t Filler(std::size_t count) {
        const std::size_t offset = bytes_.size();
        for (std::size_t i = 0; i < count; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(Next() % 255 + 1));
        }
        return offset;
    }

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

private:
    std::uint64_t Next() {
        if (left_ == 0) {
            word_ = rng_();
            left_ = 8;
        }
        --left_;
        const std::uint64_t byte = word_ & 0xFF;
        word_ >>= 8;
        return byte;
    }

    void Put(std::uint8_t byte, bool escape) {
        if (escape && zeros_ >= 2 && byte <= 0x03) {
            bytes_.push_back(0x03);
            zeros_ = 0;
        }
        bytes_.push_back(byte);
        zeros_ = byte == 0 ? zeros_ + 1 : 0;
    }

    std::mt19937_64 rng_;
    std::uint64_t word_ = 0;
    int left_ = 0;
    int zeros_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// How the tail of a generated stream is cut.
enum class StreamTail {
    Complete,           // ends with a whole NAL unit
    StartCode,          // ends right after a 4-byte start code
    StartCodeAndHeader, // ends right after a start code and a slice header byte
    Filler,             // ends with bytes that belong to no NAL unit
};

// A stream the way an encoder lays it out: parameter sets, SEI, pictures of one or more
// slices, with the knobs the access-unit rule is sensitive to.
struct StreamShape {
    int pictures = 20;
    int idrEvery = 2;                // every n-th picture is an IDR picture; 0: only the first
    bool repeatParameterSets = true; // SPS and PPS again before every later IDR picture
    bool sei = true;                 // SEI behind the first parameter sets
    int slicesPerPicture = 1;
    bool idrBehindThreeByteCode = false; // IDR slices behind 00 00 01, as libx264 writes them
    int threeByteEvery = 0;              // every n-th other NAL unit behind 00 00 01; 0: none
    int extraZeroEvery = 0;              // every n-th start code gets a leading zero byte; 0: none
    bool nonZeroPpsId = false;           // the PPS's first bit is 0, so it never ends a unit
    std::size_t minPayload = 8;
    std::size_t maxPayload = 600;
    std::size_t leadingFiller = 0; // bytes before the first start code
    bool escapePayload = true;     // false: payloads may hold start codes by chance
    StreamTail tail = StreamTail::Complete;
};

inline std::vector<std::uint8_t> GenerateStream(const StreamShape& shape, std::uint64_t seed) {
    AnnexBWriter writer(seed);
    std::mt19937_64 rng(seed ^ 0x9E3779B97F4A7C15ull);
    writer.Reserve(static_cast<std::size_t>(shape.pictures) *
                   static_cast<std::size_t>(shape.slicesPerPicture) * (shape.maxPayload + 16));
    std::uniform_int_distribution<std::size_t> payload(shape.minPayload, shape.maxPayload);
    int nalCount = 0;
    auto nal = [&](std::uint8_t header, bool first, bool threeByte) {
        ++nalCount;
        if (shape.threeByteEvery > 0 && nalCount % shape.threeByteEvery == 0) {
            threeByte = true;
        }
        if (shape.extraZeroEvery > 0 && nalCount % shape.extraZeroEvery == 0) {
            writer.Raw({0x00});
        }
        writer.Nal(header, first, payload(rng), threeByte ? 3 : 4, shape.escapePayload);
    };
    writer.Filler(shape.leadingFiller);
    for (int picture = 0; picture < shape.pictures; ++picture) {
        const bool idr = picture == 0 || (shape.idrEvery > 0 && picture % shape.idrEvery == 0);
        if (idr && (picture == 0 || shape.repeatParameterSets)) {
            nal(kSps, true, false);
            nal(kPps, !shape.nonZeroPpsId, false);
            if (picture == 0 && shape.sei) {
                nal(kSei, true, true);
            }
        }
        for (int slice = 0; slice < shape.slicesPerPicture; ++slice) {
            nal(idr ? kIdrSlice : kNonIdrSlice, slice == 0, idr && shape.idrBehindThreeByteCode);
        }
    }
    switch (shape.tail) {
    case StreamTail::Complete:
        break;
    case StreamTail::StartCode:
        writer.Raw({0x00, 0x00, 0x00, 0x01});
        break;
    case StreamTail::StartCodeAndHeader:
        writer.Raw({0x00, 0x00, 0x00, 0x01, kNonIdrSlice});
        break;
    case StreamTail::Filler:
        writer.Filler(1 + rng() % 64);
        break;
    }
    return writer.Take();
}

// A random shape of a small stream, for comparing on many different streams.
inline StreamShape RandomShape(std::mt19937_64& rng) {
    auto pick = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    StreamShape shape;
    shape.pictures = pick(1, 40);
    shape.idrEvery = pick(0, 4);
    shape.repeatParameterSets = pick(0, 3) != 0;
    shape.sei = pick(0, 1) != 0;
    shape.slicesPerPicture = pick(1, 4);
    shape.idrBehindThreeByteCode = pick(0, 2) == 0;
    shape.threeByteEvery = pick(0, 1) ? pick(2, 9) : 0;
    shape.extraZeroEvery = pick(0, 1) ? pick(2, 9) : 0;
    shape.nonZeroPpsId = pick(0, 4) == 0;
    shape.minPayload = static_cast<std::size_t>(pick(0, 64));
    shape.maxPayload = shape.minPayload + static_cast<std::size_t>(pick(0, 2000));
    shape.leadingFiller = pick(0, 3) == 0 ? static_cast<std::size_t>(pick(1, 100)) : 0;
    shape.escapePayload = pick(0, 3) != 0;
    shape.tail = static_cast<StreamTail>(pick(0, 3));
    return shape;
}

} // namespace nalspan_test
