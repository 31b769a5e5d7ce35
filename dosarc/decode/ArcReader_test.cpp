/*
 * Tests listArc on sample ARC and PAK archives, on a hand-built header of the short method 1
 * layout, and on archives cut or altered so that the chain breaks.
 */
#include "dosarc/decode/ArcReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dosarc/decode/testing/DecodeTestSupport.h"

namespace dosarc::decode {
namespace {

using testing::readFixture;

TEST(ArcReader, ListsTheDistilledSample) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const std::vector<std::uint8_t> archive = readFixture("unarc-rs/pak/license.pak");
  const auto listing = listArc(archive);
  ASSERT_TRUE(listing);
  EXPECT_TRUE(listing->complete);
  ASSERT_EQ(listing->members.size(), 1U);
  const ArcMember& member = listing->members[0];
  // Only the bytes up to the name's first NUL form the name.
  EXPECT_EQ(member.name, "LICENSE");  // the bytes after the name's NUL are not part of it
  EXPECT_EQ(member.method, 11);
  EXPECT_EQ(member.packedSize, 0x1096U);
  EXPECT_EQ(member.originalSize, 11357U);
  EXPECT_EQ(member.crc16, 0xB065);
  EXPECT_EQ(member.dosDate, 0x5B90);
  EXPECT_EQ(member.dosTime, 0x825D);
  EXPECT_EQ(member.dataOffset, 29U);
  // The end mark follows directly after the one member's 29-byte header and 0x1096 bytes of data.
  EXPECT_EQ(listing->endOffset, 29U + 0x1096);
  // The PAK trailer stays after the end mark.
  EXPECT_EQ(archive.size() - listing->endOffset, 12U);
}

TEST(ArcReader, ListsEveryArcAndPakSampleWhole) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  for (const std::string file :
       {"pak/license.pak", "pak/license_crunched.pak", "pak/license_crushed.pak",
        "pak/license_squashed.pak", "arc/cpm.arc", "arc/crunch.arc", "arc/crunch2.arc",
        "arc/license_cypted.arc", "arc/squashed.arc", "arc/store.arc", "arc/wrongcrc16.arc"}) {
    SCOPED_TRACE(file);
    const std::vector<std::uint8_t> archive = readFixture("unarc-rs/" + file);
    const auto listing = listArc(archive);
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->complete);
    ASSERT_FALSE(listing->members.empty());
    const ArcMember& last = listing->members.back();
    EXPECT_EQ(last.dataOffset + last.packedSize, listing->endOffset);
    // The byte after the mark at endOffset is method 0.
    EXPECT_EQ(archive[listing->endOffset + 1], 0);
  }
}

TEST(ArcReader, ReadsTheShortHeaderOfOldStoredMembers) {
  // Mark, method 1, "OLD" in a 13-byte name field, packed size 3 at 15, date bytes 1 2, time bytes
  // 3 4 and CRC bytes 5 6 read as 0x0605. The data "abc" follows at 25 and the end mark at 28.
  std::vector<std::uint8_t> archive = {0x1A, 1, 'O', 'L', 'D', 0, 0, 0, 0, 0, 0, 0, 0,
                                       0,    0, 3,   0,   0,   0, 1, 2, 3, 4, 5, 6};
  archive.insert(archive.end(), {'a', 'b', 'c', 0x1A, 0});
  const auto listing = listArc(archive);
  ASSERT_TRUE(listing);
  EXPECT_TRUE(listing->complete);
  ASSERT_EQ(listing->members.size(), 1U);
  EXPECT_EQ(listing->members[0].name, "OLD");
  EXPECT_EQ(listing->members[0].originalSize, 3U);
  EXPECT_EQ(listing->members[0].crc16, 0x0605);
  EXPECT_EQ(listing->members[0].dataOffset, 25U);
  EXPECT_EQ(listing->endOffset, 28U);
}

TEST(ArcReader, StopsIncompleteAtABrokenChain) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const std::vector<std::uint8_t> whole = readFixture("unarc-rs/pak/license.pak");
  // cut keeps the first `size` bytes of the sample.
  auto cut = [&](std::size_t size) { return std::vector(whole.begin(), whole.begin() + size); };
  std::vector<std::uint8_t> unmarked = whole;
  unmarked[29 + 0x1096] = 0x1B;
  struct Case {
    std::string what;
    std::vector<std::uint8_t> archive;
    std::size_t endOffset;
  };
  // 20 bytes are fewer than one 29-byte header and 100 bytes cut the data, so both stop at 0. A
  // file ending right after the data, or one whose end mark byte was altered, stops at 29 +
  // 0x1096.
  for (const Case& c : {Case{"header cut", cut(20), 0}, Case{"data cut", cut(100), 0},
                        Case{"data runs to the end", cut(29 + 0x1096), 29 + 0x1096},
                        Case{"end mark damaged", unmarked, 29 + 0x1096}}) {
    SCOPED_TRACE(c.what);
    const auto listing = listArc(c.archive);
    ASSERT_TRUE(listing);
    EXPECT_FALSE(listing->complete);
    EXPECT_EQ(listing->endOffset, c.endOffset);
  }
  // A first byte that is not the mark, and a mark with no method byte after it, both give nothing.
  EXPECT_FALSE(listArc(std::vector<std::uint8_t>{'H', 'L', 'S', 'Q', 'Z'}));
  EXPECT_FALSE(listArc(std::vector<std::uint8_t>{0x1A}));
}

}  // namespace
}  // namespace dosarc::decode
