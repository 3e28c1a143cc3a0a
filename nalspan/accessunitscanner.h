#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace nalspan {

// Splits an H.264 Annex B byte stream into access units in one forward pass.
//
// Only the 4-byte start code 00 00 00 01 is seen; 00 00 01 is not. For a start code the
// type is the low four bits of the byte behind it and "first" is bit 7 of the byte after that
// (first_mb_in_slice == 0 for a slice, pic_parameter_set_id == 0 for a PPS). An access unit
// starts at the first start code with type 1 or 5 and first set, and a started unit ends just
// before the next start code with first set and type 1, 5 or 8. Everything before the first
// picture belongs to the first unit, and the unit still open when the data ends (started or
// not) ends there, so the lengths add up to the number of bytes fed.
//
// The data may arrive in blocks of any size; the result does not depend on how it is split.
// Memory use is constant.
class AccessUnitScanner {
public:
    using UnitHandler = std::function<void(std::uint64_t length)>;

    explicit AccessUnitScanner(UnitHandler onUnit);

    // Scans the next bytes of the stream; reports every access unit that ends inside them.
    void Feed(std::span<const std::uint8_t> data);

    // Ends the stream: reports the last access unit unless no byte was fed. The scanner is then
    // ready for a new stream.
    void Finish();

    std::uint64_t BytesFed() const { return fed_; }

private:
    // A start code is judged on its 4 bytes plus the header byte and the byte after it.
    static constexpr std::size_t kProbeBytes = 6;

    void ScanPositions(const std::uint8_t* buffer, std::size_t from, std::size_t to,
                       std::uint64_t bufferOffset);
    void JudgePositions(const std::uint8_t* buffer, std::size_t from, std::size_t to,
                        std::uint64_t bufferOffset);
    void OnStartCode(std::uint64_t position, std::uint8_t header, std::uint8_t next);

    UnitHandler onUnit_;
    std::uint64_t fed_ = 0;
    std::uint64_t unitStart_ = 0;
    bool started_ = false;
    // The last bytes fed whose positions could not yet be judged (fewer than kProbeBytes).
    std::array<std::uint8_t, kProbeBytes - 1> carry_{};
    std::size_t carryLength_ = 0;
};

} // namespace nalspan
