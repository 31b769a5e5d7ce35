/*
 * Tests parseArjHeaders on sample archives from the unarc-rs ARJ folder, and each test skips when
 * the samples are absent. The tests check decoded member fields and the Unix timestamp path, the
 * encryption and multi-volume predicates, and that damaged chains throw DosarcError.
 */
#include "ArjHeaders.h"

#include <gtest/gtest.h>

#include "DosarcError.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

std::string sample(const char* name) {
  return test::readHostFile(test::samplesFolder() / "unarc-rs" / "arj" / name);
}

TEST(ArjHeaders, ReadsMembersOfGenuineSamples) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const ArjHeaders headers = parseArjHeaders(sample("method4.arj"));
  ASSERT_EQ(headers.members.size(), 1u);
  const ArjMember& member = headers.members[0];
  EXPECT_EQ(member.name, "LICENSE");
  EXPECT_EQ(member.method, 4);
  EXPECT_EQ(member.originalSize, 11357u);
  EXPECT_TRUE(member.isRegularFile());
  EXPECT_FALSE(headers.isEncrypted());
  EXPECT_FALSE(headers.isMultiVolume());
  // Made on Unix: the header keeps a Unix time, shown in local time (UTC in tests).
  const DosStamp stamp = member.stamp();
  // Comparing the fields as vectors prints all three together when any one differs.
  EXPECT_EQ((std::vector{stamp.year, stamp.month, stamp.day}), (std::vector{2024, 5, 16}));
}

TEST(ArjHeaders, RecognisesEncryptedAndMultiVolumeArchives) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  EXPECT_TRUE(parseArjHeaders(sample("license_crypted.arj")).isEncrypted());
  EXPECT_TRUE(parseArjHeaders(sample("multi/test_file.arj")).isMultiVolume());
}

TEST(ArjHeaders, RejectsDamagedChains) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const std::string good = sample("stored.arj");
  const ArjHeaders headers = parseArjHeaders(good);
  std::string badHeaderCrc = good;
  // Offset 10 from the first member's 60 EA lies inside its basic header, so flipping one bit
  // there makes its CRC check fail.
  badHeaderCrc[headers.members[0].start + 10] ^= 0x01;
  // The cases are: the last five bytes dropped (the four-byte end header and one more), a chain
  // cut inside the first member header, the bad header CRC, and an ID followed by size 0x3333,
  // which exceeds the largest basic header.
  const std::string cases[] = {
      good.substr(0, good.size() - 5),
      good.substr(0, headers.members[0].start + 20),
      badHeaderCrc,
      "\x60\xEA" + std::string(60, '\x33'),
  };
  for (const std::string& bytes : cases) {
    EXPECT_THROW(parseArjHeaders(bytes), DosarcError);
  }
}

}  // namespace
}  // namespace dosarc
