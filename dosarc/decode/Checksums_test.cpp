/*
 * Checks the checksum functions against published check values and the one-byte wraparound of
 * byteSum.
 */
#include "dosarc/decode/Checksums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace dosarc::decode {
namespace {

TEST(Checksums, MatchTheCatalogueCheckValues) {
  struct Case {
    std::string_view text;
    std::uint16_t crc16;
    std::uint32_t crc32;
  };
  // "123456789" is the standard check input for both CRCs. Empty input must give zero for both.
  for (const Case& c : {Case{"", 0x0000, 0x00000000}, Case{"123456789", 0xBB3D, 0xCBF43926},
                        Case{"a", 0xE8C1, 0xE8B7BE43}}) {
    EXPECT_EQ(crc16Arc(c.text), c.crc16) << c.text;
    EXPECT_EQ(crc32(c.text), c.crc32) << c.text;
  }
}

TEST(Checksums, ByteSumWrapsAtOneByte) {
  // Three 0xFF bytes add up to 765 (0x2FD), and one byte keeps 0xFD.
  EXPECT_EQ(byteSum(std::string(3, '\xFF')), 0xFD);
  EXPECT_EQ(byteSum(""), 0);
}

}  // namespace
}  // namespace dosarc::decode
