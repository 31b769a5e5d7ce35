/*
 * Checks decodeSqz against genuine SQZ samples, one LICENSE text stored and packed with each of
 * methods 1 to 4, and against tiny hand-built streams. Samples are found with listSqz, and each
 * member's packed bytes are sliced from its archive. The stored sample's data doubles as the
 * expected text for every method. The failure cases require a false result, and the output never
 * growing past the limit, for cut data, forged sizes and methods outside 0 to 4.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "dosarc/decode/Checksums.h"
#include "dosarc/decode/Decoders.h"
#include "dosarc/decode/SqzReader.h"
#include "dosarc/decode/testing/DecodeTestSupport.h"

namespace dosarc::decode {
namespace {

using testing::readFixture;
// The largest size_t, so the originalSize > limit check can never refuse.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

struct Sample {
  std::vector<std::uint8_t> archive;
  SqzMember member;

  // Borrows from `archive`, so the span is only valid while this Sample lives.
  std::span<const std::uint8_t> packed() const {
    return std::span(archive).subspan(member.dataOffset, member.packedSize);
  }
};

// A listing failure is recorded but does not stop the test: the member stays default, so packed()
// is then empty.
Sample loadSample(const std::string& file) {
  Sample sample{readFixture("unarc-rs/sqz/" + file), {}};
  const auto listing = listSqz(sample.archive);
  EXPECT_TRUE(listing && listing->members.size() == 1) << file;
  if (listing && !listing->members.empty()) {
    sample.member = listing->members[0];
  }
  return sample;
}

TEST(SqzDecoder, DecodesEverySampleToTheStoredText) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Sample stored = loadSample("store.sqz");
  for (const std::string file :
       {"store.sqz", "license_m1.sqz", "license_m2.sqz", "license_m3.sqz", "license_m4.sqz"}) {
    SCOPED_TRACE(file);
    const Sample sample = loadSample(file);
    std::vector<std::uint8_t> out;
    // The limit equals originalSize, which passes because only a size strictly above the limit is
    // refused.
    ASSERT_TRUE(decodeSqz(sample.member.method, sample.packed(), sample.member.originalSize,
                          sample.member.originalSize, out));
    EXPECT_EQ(crc32(out), sample.member.crc32);
    EXPECT_TRUE(std::ranges::equal(out, stored.packed()));
  }
}

// The decoder does not check the CRC: damaged data still yields the full originalSize bytes, and
// only the caller's CRC comparison catches it.
TEST(SqzDecoder, DamagedSampleDecodesWithAWrongCrc) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Sample sample = loadSample("wrongcrc.sqz");
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(
      decodeSqz(sample.member.method, sample.packed(), sample.member.originalSize, kNoLimit, out));
  EXPECT_EQ(out.size(), sample.member.originalSize);
  EXPECT_NE(crc32(out), sample.member.crc32);
}

// Cut streams fail through the bit reader's overrun; sizes above the limit, methods outside 0 to
// 4, and a stored member whose packed size differs from originalSize are refused before any
// decoding.
TEST(SqzDecoder, FailsOnCutDataForgedSizesAndUnknownMethods) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  for (const std::string file :
       {"license_m1.sqz", "license_m2.sqz", "license_m3.sqz", "license_m4.sqz"}) {
    const Sample sample = loadSample(file);
    const int method = sample.member.method;
    const std::span<const std::uint8_t> packed = sample.packed();
    const std::size_t size = sample.member.originalSize;
    struct Case {
      std::string what;
      int method;
      std::span<const std::uint8_t> packed;
      std::size_t originalSize;
      std::size_t limit;
    };
    for (const Case& c :
         {Case{"empty", method, {}, size, kNoLimit},
          Case{"two bytes", method, packed.first(2), size, kNoLimit},
          Case{"half", method, packed.first(packed.size() / 2), size, kNoLimit},
          Case{"last bytes cut", method, packed.first(packed.size() - 8), size, kNoLimit},
          Case{"size forged up", method, packed, size + 1000, kNoLimit},
          Case{"size above limit", method, packed, size, size - 1},
          Case{"huge size", method, packed, kNoLimit / 2, 1U << 20},
          Case{"method 5", 5, packed, size, kNoLimit},
          Case{"method -1", -1, packed, size, kNoLimit},
          Case{"stored, wrong size", 0, packed, size, kNoLimit}}) {
      SCOPED_TRACE(file + ": " + c.what);
      std::vector<std::uint8_t> out;
      EXPECT_FALSE(decodeSqz(c.method, c.packed, c.originalSize, c.limit, out));
      // For the limited cases this shows that nothing was written past the limit before the
      // refusal.
      EXPECT_LE(out.size(), c.limit);
    }
  }
}

// A block whose three codes are single symbols: every symbol takes no bits but its extra bits.
std::vector<std::uint8_t> singleSymbolBlock(unsigned symbols, unsigned literal, unsigned distance,
                                            unsigned extraBits, std::uint32_t extra) {
  // Block header in read order: 14-bit symbol count, then for each of the three codes a zero count
  // followed by its only symbol (5, 9 and 5 bits).
  testing::BitWriter<BitOrder::MsbFirst> bits;
  bits.put(symbols, 14).put(0, 5).put(0, 5).put(0, 9).put(literal, 9).put(0, 5).put(distance, 5);
  for (unsigned i = 0; i < symbols; ++i) {
    bits.put(extra, extraBits);
  }
  return bits.data();
}

TEST(SqzDecoder, SingleSymbolBlocksReachThePresetHistory) {
  struct Case {
    std::string what;
    int method;
    std::vector<std::uint8_t> packed;
    std::string expected;
  };
  for (const Case& c : {
           // Method 1, one literal symbol repeated five times, no extra bits read.
           Case{"literals", 1, singleSymbolBlock(5, 'A', 0, 0, 0), "AAAAA"},
           // Length 3 at distance 1, before any output: the blanks at the window's end.
           Case{"matches into the blanks", 1, singleSymbolBlock(2, 256, 0, 0, 0), "      "},
           // Distance 64 + 63 + 1 reaches past the 64 blanks into the zeros.
           Case{"match into the zeros", 1, singleSymbolBlock(1, 256, 7, 6, 0b111111),
                std::string(3, '\0')},
           // Length symbol 8: 8 + one extra bit (1) + 3; distance symbol 5: 5 + one bit (0) + 1.
           Case{"tabled length and distance", 4, singleSymbolBlock(1, 256 + 8, 5, 2, 0b10),
                std::string(12, ' ')},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(decodeSqz(c.method, c.packed, c.expected.size(), kNoLimit, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    // One byte more needs another block, and the stream has none.
    EXPECT_FALSE(decodeSqz(c.method, c.packed, c.expected.size() + 1, kNoLimit, out));
  }
}

}  // namespace
}  // namespace dosarc::decode
