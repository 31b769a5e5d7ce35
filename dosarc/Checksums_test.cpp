#include "Checksums.h"

#include <gtest/gtest.h>

namespace dosarc {
namespace {

// The check values of the CRC catalogue for the nine digits.
TEST(Checksums, MatchTheCatalogueCheckValues) {
  EXPECT_EQ(crc16Arc("123456789"), 0xBB3D);
  EXPECT_EQ(crc32Of("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc16Arc(""), 0);
}

TEST(Checksums, LzhHeaderSumWrapsAtOneByte) {
  EXPECT_EQ(lzhHeaderSum(std::string(3, '\xFF')), 0xFD);
}

}  // namespace
}  // namespace dosarc
