/*
 * Tests parseArcHeaders on archives built by arcStoredMember, on damaged variants of one, and on
 * genuine ARC and PAK samples. It also tests how PAK trailers are parsed, written, and renumbered
 * when members are dropped.
 */
#include "ArcHeaders.h"

#include <gtest/gtest.h>

#include "ArcStoredMember.h"
#include "DosarcError.h"
#include "PakTrailer.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

// The length 2 is given explicitly so that the NUL byte is kept rather than ending the string.
const std::string kEnd("\x1A\x00", 2);

std::string storedMember(const std::string& name, const std::string& data) {
  return arcStoredMember(AddedFile{name, data, 0});
}

TEST(ArcHeaders, WalksMembersUpToTheEndMarker) {
  const std::string archive =
      storedMember("ONE.TXT", "first") + storedMember("TWO.TXT", "second!") + kEnd + "junk";
  const ArcHeaders headers = parseArcHeaders(archive);
  ASSERT_EQ(headers.entries.size(), 2u);
  EXPECT_EQ(headers.entries[0].name, "ONE.TXT");
  EXPECT_EQ(headers.entries[1].name, "TWO.TXT");
  EXPECT_EQ(headers.entries[1].originalSize, 7u);
  EXPECT_TRUE(headers.hasEndMarker);
  EXPECT_EQ(archive.substr(headers.endOffset, 2), kEnd);
}

TEST(ArcHeaders, RejectsWhatIsNotAWholeArchive) {
  const std::string good = storedMember("ONE.TXT", "first") + kEnd;
  std::string unknownMethod = good;
  // Byte 1 is the method byte, so 12 is one past the last known method, 11.
  unknownMethod[1] = 12;
  std::string sizeTooLarge = good;
  // Byte 15 follows the 13-byte name field at bytes 2 to 14. Setting it to 0x7F makes the size
  // read there reach past the archive's end.
  sizeTooLarge[15] = '\x7F';
  const std::string cases[] = {
      "",
      good.substr(0, good.size() - 4),  // data cut short
      good.substr(0, 20),               // header cut short
      "\x1B" + good.substr(1),          // no marker
      unknownMethod,
      sizeTooLarge,
      storedMember("ONE.TXT", "first") + "X",  // garbage where a header belongs
  };
  for (const std::string& bytes : cases) {
    EXPECT_THROW(parseArcHeaders(bytes), DosarcError) << testing::PrintToString(bytes);
  }
}

TEST(ArcHeaders, ReadsEveryGenuineSample) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  for (const char* name : {"arc/store.arc", "arc/crunch.arc", "arc/squashed.arc", "arc/cpm.arc",
                           "pak/license.pak", "pak/license_crushed.pak"}) {
    const std::string bytes = test::readHostFile(test::samplesFolder() / "unarc-rs" / name);
    const ArcHeaders headers = parseArcHeaders(bytes);
    EXPECT_FALSE(headers.entries.empty()) << name;
    EXPECT_TRUE(headers.hasEndMarker) << name;
  }
}

TEST(PakTrailer, ParsesRecordsAndRefusesJunk) {
  // The trailing "rest" lies beyond the trailer, so size must equal the written trailer's length,
  // not the input's.
  const std::string trailer = pakTrailerBytes(std::vector<PakRecord>{{2, 1, "DIR"}, {1, 0, ""}});
  const std::optional<PakTrailer> parsed = parsePakTrailer(trailer + "rest");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->size, trailer.size());
  ASSERT_EQ(parsed->records.size(), 2u);
  EXPECT_EQ(parsed->records[0].data, "DIR");
  EXPECT_FALSE(parsePakTrailer("\x90\x40\x1A"));
  EXPECT_FALSE(parsePakTrailer(trailer.substr(0, 5)));
}

TEST(PakTrailer, DroppingMembersDropsTheirRecordsAndRenumbersLaterOnes) {
  // Removing members 2 and 3 drops "B" and "C". "D" moves from 4 to 2, while "A" at 1 and the
  // archive remark at 0 keep their numbers.
  const std::vector<PakRecord> records = {
      {1, 0, "archive remark"}, {2, 1, "A"}, {2, 2, "B"}, {1, 3, "C"}, {2, 4, "D"}};
  const std::vector<std::size_t> removed = {2, 3};
  const std::vector<PakRecord> kept = renumberedWithout(records, removed);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].fileNumber, 0);
  EXPECT_EQ(kept[1].fileNumber, 1);
  EXPECT_EQ(kept[1].data, "A");
  EXPECT_EQ(kept[2].fileNumber, 2);
  EXPECT_EQ(kept[2].data, "D");
}

}  // namespace
}  // namespace dosarc
