/*
 * Reads the two bytes 0xB4 0x0F in both bit orders, checking values that span the byte boundary,
 * that peek leaves the position alone, that bits past the end come back as zero, and that
 * overrun() turns true only once a bit beyond the data is consumed.
 */
#include "dosarc/decode/BitReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace dosarc::decode {
namespace {

constexpr std::array<std::uint8_t, 2> kBytes = {0xB4, 0x0F};  // 1011'0100 0000'1111

TEST(BitReader, HandsOutBitsInItsOrderAcrossByteBoundaries) {
  MsbBitReader msb(kBytes);
  EXPECT_EQ(msb.read(3), 0b101U);
  EXPECT_EQ(msb.peek(9), 0b1'0100'0000U);
  EXPECT_EQ(msb.read(13), 0b1'0100'0000'1111U);

  LsbBitReader lsb(kBytes);
  EXPECT_EQ(lsb.read(3), 0b100U);
  // After the first three LSB-first bits (0, 0, 1), the word 0x0FB4 shifted right by 3 leaves
  // 0x1F6 in its low nine bits.
  EXPECT_EQ(lsb.peek(9), 0b1'1111'0110U);
  EXPECT_EQ(lsb.read(13), 0b0'0001'1111'0110U);
}

TEST(BitReader, YieldsZerosPastTheEndAndReportsOverrunOnlyWhenConsumed) {
  MsbBitReader msb(kBytes);
  msb.skip(12);
  EXPECT_EQ(msb.peek(16), 0xF000U);
  EXPECT_EQ(msb.read(4), 0xFU);
  EXPECT_FALSE(msb.overrun());
  // The position moves from 16 to 17, beyond the 16 data bits, so the zero bit read here is what
  // sets overrun().
  EXPECT_EQ(msb.read(1), 0U);
  EXPECT_TRUE(msb.overrun());

  LsbBitReader empty({});
  EXPECT_EQ(empty.read(32), 0U);
  EXPECT_TRUE(empty.overrun());
}

}  // namespace
}  // namespace dosarc::decode
