/*
 * Pins CRC-16 results for known inputs; empty data and a null pointer with length zero both give
 * 0.
 */
#include "engine/base/crc16.h"

#include <gtest/gtest.h>

namespace {

TEST(Crc16Xmodem, MatchesThePublishedCheckValues) {
    EXPECT_EQ(Crc16Xmodem(QByteArray("123456789")), 0x31C3);
    EXPECT_EQ(Crc16Xmodem(QByteArray()), 0x0000);
    EXPECT_EQ(Crc16Xmodem(nullptr, 0), 0x0000);
    EXPECT_EQ(Crc16Xmodem(QByteArray(1, '\x01')), 0x1021);
    EXPECT_EQ(Crc16Xmodem(QByteArray("A")), 0x58E5);
}

} // namespace
