/*
 * Builds codes from length sets and decodes hand-packed MSB-first streams, covering canonical code
 * order, bits that match no code, the zero-bit single symbol, and the length sets assign()
 * refuses.
 */
#include "dosarc/decode/CanonicalHuffman.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace dosarc::decode {
namespace {

TEST(CanonicalHuffman, AssignsCodesByLengthThenSymbol) {
  // Lengths 2, 1, 3, 3 give the codes 10, 0, 110, 111.
  const std::array<std::uint8_t, 4> lengths = {2, 1, 3, 3};
  CanonicalHuffman code;
  ASSERT_TRUE(code.assign(lengths));
  // The five codes fill eleven bits, and the last five bits are zero padding, so all reads stay
  // inside the data.
  const std::array<std::uint8_t, 2> stream = {0b0101'1011, 0b1000'0000};  // 0 10 110 111 0
  MsbBitReader bits(stream);
  std::vector<int> symbols;
  for (int i = 0; i < 5; ++i) {
    symbols.push_back(code.decode(bits));
  }
  EXPECT_EQ(symbols, (std::vector<int>{1, 0, 2, 3, 1}));
  EXPECT_FALSE(bits.overrun());
}

TEST(CanonicalHuffman, FailsOnBitsOutsideAnIncompleteCode) {
  const std::array<std::uint8_t, 3> lengths = {0, 1, 0};  // only the code 0
  CanonicalHuffman code;
  ASSERT_TRUE(code.assign(lengths));
  const std::array<std::uint8_t, 1> stream = {0b0111'1111};
  MsbBitReader bits(stream);
  EXPECT_EQ(code.decode(bits), 1);
  // The remaining bits start with 1, and no length other than 1 has any code, so decode() tries
  // all sixteen lengths without a match and returns -1.
  EXPECT_EQ(code.decode(bits), -1);
}

TEST(CanonicalHuffman, SingleSymbolTakesNoBits) {
  CanonicalHuffman code;
  code.assignSingle(7);
  // An empty stream is enough: the single symbol consumes no bits, so repeated decodes never
  // overrun.
  MsbBitReader bits({});
  EXPECT_EQ(code.decode(bits), 7);
  EXPECT_EQ(code.decode(bits), 7);
  EXPECT_FALSE(bits.overrun());
}

TEST(CanonicalHuffman, RejectsEmptyAndOverlongLengthSets) {
  CanonicalHuffman code;
  EXPECT_FALSE(code.assign(std::array<std::uint8_t, 3>{0, 0, 0}));
  // 17 is one more than kMaxLength, so assign() fails even though symbol 0 has a valid length.
  EXPECT_FALSE(code.assign(std::array<std::uint8_t, 2>{1, 17}));
}

}  // namespace
}  // namespace dosarc::decode
