#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "dosarc/decode/ArcReader.h"
#include "dosarc/decode/Checksums.h"
#include "dosarc/decode/Decoders.h"
#include "dosarc/decode/SqzReader.h"
#include "dosarc/decode/testing/DecodeTestSupport.h"

namespace dosarc::decode {
namespace {

using testing::readFixture;
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

struct Sample {
  std::vector<std::uint8_t> archive;
  ArcMember member;

  std::span<const std::uint8_t> packed() const {
    return std::span(archive).subspan(member.dataOffset, member.packedSize);
  }
};

Sample loadSample() {
  Sample sample{readFixture("unarc-rs/pak/license.pak"), {}};
  const auto listing = listArc(sample.archive);
  EXPECT_TRUE(listing && listing->members.size() == 1);
  if (listing && !listing->members.empty()) {
    sample.member = listing->members[0];
  }
  return sample;
}

TEST(DistilledDecoder, DecodesTheSampleToTheSameTextAsSqzStores) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Sample sample = loadSample();
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(decodeDistilled(sample.packed(), sample.member.originalSize,
                              sample.member.originalSize, out));
  EXPECT_EQ(crc16Arc(out), sample.member.crc16);

  // The same licence text, stored by SQZ: an independent reference for every byte.
  const std::vector<std::uint8_t> sqz = readFixture("unarc-rs/sqz/store.sqz");
  const auto listing = listSqz(sqz);
  ASSERT_TRUE(listing && listing->members.size() == 1);
  const SqzMember& stored = listing->members[0];
  EXPECT_TRUE(
      std::ranges::equal(out, std::span(sqz).subspan(stored.dataOffset, stored.packedSize)));
}

TEST(DistilledDecoder, FailsOnCutDataAndForgedSizes) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Sample sample = loadSample();
  const std::span<const std::uint8_t> packed = sample.packed();
  const std::size_t size = sample.member.originalSize;
  struct Case {
    std::string what;
    std::span<const std::uint8_t> packed;
    std::size_t originalSize;
    std::size_t limit;
  };
  for (const Case& c :
       {Case{"empty", {}, size, kNoLimit}, Case{"tree cut", packed.first(100), size, kNoLimit},
        Case{"half", packed.first(packed.size() / 2), size, kNoLimit},
        Case{"end mark cut", packed.first(packed.size() - 2), size, kNoLimit},
        Case{"size forged up", packed, size + 1, kNoLimit},
        Case{"size forged down", packed, size - 1, kNoLimit},
        Case{"size above limit", packed, size, size - 1},
        Case{"huge size", packed, kNoLimit / 2, 1U << 20}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(decodeDistilled(c.packed, c.originalSize, c.limit, out));
    EXPECT_LE(out.size(), std::min(c.limit, size));
  }
}

// Stream with a stored tree of `children` (16 bits each), then `symbolBits` bits of data.
std::vector<std::uint8_t> distilledStream(std::initializer_list<std::uint16_t> children,
                                          std::uint32_t symbolBits, unsigned bitCount) {
  testing::BitWriter<BitOrder::LsbFirst> bits;
  for (const std::uint16_t child : children) {
    bits.put(child, 16);
  }
  bits.put(symbolBits, bitCount);
  // The header in front of the bits, built in one piece: GCC 12 takes an insert after a
  // three-byte initializer list for a write past its end (-Warray-bounds).
  const std::vector<std::uint8_t>& data = bits.data();
  std::vector<std::uint8_t> stream(3 + data.size());
  stream[0] = static_cast<std::uint8_t>(children.size());
  stream[2] = 16;
  std::copy(data.begin(), data.end(), stream.begin() + 3);
  return stream;
}

// Four entries: the root (entries 2 and 3) has 'A' on bit 0 and node 0 on bit 1; node 0 has the
// 3-byte match on bit 0 and the end mark on bit 1.
constexpr std::uint16_t kLeaf = 4;
std::vector<std::uint8_t> smallTreeStream(std::uint32_t symbolBits, unsigned bitCount) {
  return distilledStream({kLeaf + 0x101, kLeaf + 0x100, kLeaf + 'A', 0}, symbolBits, bitCount);
}

TEST(DistilledDecoder, DecodesHandMadeStreams) {
  struct Case {
    std::string what;
    std::vector<std::uint8_t> packed;
    std::string expected;
  };
  for (const Case& c : {
           // 'A' (0), match (1 0) with offset symbol 0 (000) at offset 1, end (1 1).
           Case{"literal and match", smallTreeStream(0b11'000'01'0, 8), "AAAA"},
           // A match before any output copies the blanks the window starts with.
           Case{"match into the blanks", smallTreeStream(0b11'000'01, 7), "   "},
           Case{"two leaves", distilledStream({2 + 'A', 2 + 0x100}, 0b100, 3), "AA"},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(decodeDistilled(c.packed, c.expected.size(), kNoLimit, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
  }
}

TEST(DistilledDecoder, RejectsForgedTreesAndLengths) {
  const std::vector<std::uint8_t> good = distilledStream({2 + 'A', 2 + 0x100}, 0b100, 3);
  auto withHeader = [&](std::uint8_t count, std::uint8_t width) {
    std::vector<std::uint8_t> stream = good;
    stream[0] = count;
    stream[2] = width;
    return stream;
  };
  std::vector<std::uint8_t> tooManyNodes = good;
  tooManyNodes[0] = 0x75;
  tooManyNodes[1] = 0x02;
  struct Case {
    std::string what;
    std::vector<std::uint8_t> packed;
    std::size_t originalSize;
    std::size_t limit;
  };
  for (const Case& c : {
           Case{"ends before its size", good, 3, kNoLimit},
           Case{"ends after its size", good, 1, kNoLimit},
           Case{"size above limit", good, 2, 1},
           Case{"one node", withHeader(1, 16), 2, kNoLimit},
           Case{"too many nodes", tooManyNodes, 2, kNoLimit},
           Case{"zero-bit nodes", withHeader(2, 0), 2, kNoLimit},
           Case{"17-bit nodes", withHeader(2, 17), 2, kNoLimit},
           Case{"no end mark", distilledStream({2 + 'A', 2 + 0x100}, 0, 2), 2, kNoLimit},
           // The root's bit-0 child is the root itself: the walk must give up, not spin.
           Case{"cyclic tree", distilledStream({0, 0, 2, kLeaf + 'A'}, 0, 8), 1, kNoLimit},
           Case{"child past the nodes", distilledStream({0, 0, 3, kLeaf + 'A'}, 0, 8), 1, kNoLimit},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(decodeDistilled(c.packed, c.originalSize, c.limit, out));
    EXPECT_LE(out.size(), c.limit);
  }
}

}  // namespace
}  // namespace dosarc::decode
