#pragma once

#include <cstdint>

// The pseudo-random words of the board headers' filler and of the movie container's start-code
// replacement: values 0 to 32767 from a generator seeded with the clock at the start of a run.
class BoardRandom {
public:
    BoardRandom();                            // seeded with the current time in seconds
    explicit BoardRandom(std::uint32_t seed); // for tests

    std::uint16_t Next(); // 0 to 32767

    // Fills a 64-byte header with 32 little-endian words, each one drawn value.
    void FillHeader(std::uint8_t* header64);

private:
    std::uint32_t state_;
};
