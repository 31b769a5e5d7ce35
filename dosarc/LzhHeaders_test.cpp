/*
 * Tests parseLzhHeaders on archives built from lzhStoredMember (level 0) and from the level 2
 * fixture, on damaged copies, and on sample archives made by several LHA versions when the samples
 * are present. Each good archive is checked for its entry count, its paths, and an endOffset that
 * lands on the closing zero byte or at the member's end.
 */
#include "LzhHeaders.h"

#include <gtest/gtest.h>

#include "DosarcError.h"
#include "LzhStoredMember.h"
#include "dosarc/testing/LzhLevel2Fixture.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

std::string storedMember(const std::string& name, const std::string& data) {
  return lzhStoredMember(AddedFile{name, data, 0});
}

TEST(LzhHeaders, WalksOurStoredMembersAndFindsTheEnd) {
  const std::string archive =
      storedMember("ONE.TXT", "first") + storedMember("SUB\\TWO.TXT", "second") + '\0';
  const LzhHeaders headers = parseLzhHeaders(archive);
  ASSERT_EQ(headers.entries.size(), 2u);
  EXPECT_EQ(headers.entries[0].path, "ONE.TXT");
  EXPECT_EQ(headers.entries[1].path, "SUB/TWO.TXT");
  EXPECT_EQ(headers.endOffset, archive.size() - 1);
}

TEST(LzhHeaders, TakesLevel2NamesFromTheExtendedHeaders) {
  const std::string archive = test::lzhLevel2Member("", "ROOT.TXT", "root", 0) +
                              test::lzhLevel2Member("a/b", "DEEP.TXT", "deep", 0) + '\0';
  const LzhHeaders headers = parseLzhHeaders(archive);
  ASSERT_EQ(headers.entries.size(), 2u);
  EXPECT_EQ(headers.entries[0].path, "ROOT.TXT");
  EXPECT_EQ(headers.entries[1].path, "a/b/DEEP.TXT");
  EXPECT_EQ(headers.endOffset, archive.size() - 1);
}

TEST(LzhHeaders, RejectsDamagedHeaders) {
  // Each damaged copy starts from one stored member plus the closing zero byte.
  const std::string good = storedMember("ONE.TXT", "first") + '\0';
  std::string badSum = good;
  // Changes the checksum byte, so the sum over the rest of the header no longer matches.
  badSum[1] = static_cast<char>(badSum[1] + 1);
  std::string badLevel = good;
  // Level byte 7 is outside 0 to 3.
  badLevel[20] = 7;
  std::string sizeTooLarge = good;
  // Byte 10 is the top byte of the packed size at offsets 7 to 10, so the member claims far more
  // data than follows.
  sizeTooLarge[10] = '\x40';
  const std::string cases[] = {
      "",       good.substr(0, 10), good.substr(0, good.size() - 3),           badSum,
      badLevel, sizeTooLarge,       "\x1F\x00-lh5-" + std::string(40, '\x5A'),
  };
  for (const std::string& bytes : cases) {
    EXPECT_THROW(parseLzhHeaders(bytes), DosarcError) << testing::PrintToString(bytes);
  }
}

// Levels 0 and 1, directories in the name and in extended headers, -lh0- to -lh5-.
TEST(LzhHeaders, WalksEveryGenuineSample) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  struct Sample {
    const char* file;
    const char* path;
  };
  const Sample samples[] = {
      {"lha213/lh0.lzh", "GPL-2.GZ"},      {"lha213/lh5.lzh", "GPL-2"},
      {"lha213/lh5_long.lzh", "LONG.TXT"}, {"lha213/subdir.lzh", "SUBDIR/SUBDIR2/HELLO.TXT"},
      {"lha255e/lh5.lzh", "GPL-2"},        {"lha255e/subdir.lzh", "SUBDIR/SUBDIR2/HELLO.TXT"},
      {"lharc113/lh1.lzh", "GPL-2"},       {"lharc113/subdir.lzh", "SUBDIR/SUBDIR2/HELLO.TXT"},
  };
  // Each sample holds exactly one member.
  for (const Sample& sample : samples) {
    const std::string bytes = test::readHostFile(test::samplesFolder() / "lhasa" / sample.file);
    const LzhHeaders headers = parseLzhHeaders(bytes);
    ASSERT_EQ(headers.entries.size(), 1u) << sample.file;
    EXPECT_EQ(headers.entries[0].path, sample.path) << sample.file;
    // endOffset equals the member's end, so the walk stops right after the single member.
    EXPECT_EQ(headers.endOffset, headers.entries[0].end) << sample.file;
  }
}

}  // namespace
}  // namespace dosarc
