/*
 * Draws 15-bit numbers from a 32-bit state, so the same seed and order of calls repeat the same
 * bytes.
 */
#include "engine/base/boardrandom.h"

#include "engine/base/bytes.h"

#include <ctime>

BoardRandom::BoardRandom() : BoardRandom(static_cast<std::uint32_t>(std::time(nullptr))) {
}

BoardRandom::BoardRandom(std::uint32_t seed) : state_(seed) {
}

std::uint16_t BoardRandom::Next() {
    // The classic linear congruential generator with 15-bit output.
    state_ = state_ * 214013u + 2531011u;
    // Seed 1 gives state 2745024, and shifting that right by 16 yields 41.
    return static_cast<std::uint16_t>((state_ >> 16) & 0x7fff);
}

void BoardRandom::FillHeader(std::uint8_t* header64) {
    for (int word = 0; word < 32; ++word) {
        PutLe16(header64 + 2 * word, Next());
    }
}
