/*
 * Tests parseZooHeaders on archives built with the ZooRecords writers, on forged damage and on
 * sample archives. TwoMembers provides a valid two-member archive. changedEntry overwrites bytes
 * inside one entry and by default recomputes that entry's CRC, so the damage reaches the checks
 * that follow the CRC check. Each forgery either throws DosarcError or yields entries that lie
 * inside the bytes.
 */
#include "ZooHeaders.h"

#include <gtest/gtest.h>

#include "DosarcError.h"
#include "LittleEndian.h"
#include "ZooLayout.h"
#include "ZooRecords.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

// Packed data is the plain data, and the method is left at 0.
std::string member(std::size_t offset, const std::string& directory, const std::string& name,
                   const std::string& data) {
  ZooMemberFields fields;
  fields.directory = directory;
  fields.name = name;
  fields.originalSize = static_cast<std::uint32_t>(data.size());
  return zooMember(offset, fields, data);
}

// Two members and the closing entry; the second member starts at `second`.
struct TwoMembers {
  std::string bytes = zooArchiveHeader();
  std::size_t second = 0;

  // The first member starts at 42, right after the archive header. `second` is taken before the
  // second member is appended, so it is that entry's offset.
  TwoMembers() {
    bytes += member(bytes.size(), "", "ONE.TXT", "first");
    second = bytes.size();
    bytes += member(bytes.size(), "", "TWO.TXT", "second");
    bytes += zooEndEntry();
  }
};

// Changes the entry at `offset`; with `fixCrc` its entry CRC is put right again.
std::string changedEntry(std::string bytes, std::size_t offset, std::size_t at,
                         const std::string& value, bool fixCrc = true) {
  bytes.replace(offset + at, value.size(), value);
  if (fixCrc) {
    // The size is read after the change, so a forged variable-size byte also changes which bytes
    // the CRC covers.
    const std::size_t size = zoo::kEntrySize + readU16(bytes, offset + zoo::kVariableSizeAt);
    std::string crc;
    appendU16(crc, zoo::entryCrc(bytes.substr(offset, size)));
    bytes.replace(offset + zoo::kEntryCrcAt, 2, crc);
  }
  return bytes;
}

// Returns the four-byte field that appendU32 writes for value.
std::string u32(std::uint32_t value) {
  std::string field;
  appendU32(field, value);
  return field;
}

TEST(ZooHeaders, FollowsTheChainWithNamesDirectoriesAndDeletedEntries) {
  std::string bytes = zooArchiveHeader();
  const std::size_t first = bytes.size();
  bytes += member(bytes.size(), "..", "license", "text");
  const std::size_t second = bytes.size();
  bytes += member(bytes.size(), "", "A_RATHER_LONG_NAME.TXT", "long");
  bytes += zooEndEntry();
  // The deleted byte is set after the chain is built, and the entry CRC is recomputed to match.
  bytes = changedEntry(bytes, second, zoo::kDeletedAt, "\x01");

  const ZooHeaders headers = parseZooHeaders(bytes);
  ASSERT_EQ(headers.entries.size(), 2u);
  EXPECT_EQ(headers.entries[0].offset, first);
  EXPECT_EQ(headers.entries[0].name, "../license");
  EXPECT_FALSE(headers.entries[0].deleted);
  EXPECT_EQ(bytes.substr(headers.entries[0].dataOffset, headers.entries[0].packedSize), "text");
  // The 22-character name does not fit the 12 characters of the short-name field, so it can only
  // come from the long name.
  EXPECT_EQ(headers.entries[1].name, "A_RATHER_LONG_NAME.TXT");
  EXPECT_TRUE(headers.entries[1].deleted);
  // The closing entry ends exactly at the end of the archive.
  EXPECT_EQ(headers.endEntry.offset + headers.endEntry.size, bytes.size());
}

TEST(ZooHeaders, RefusesWhatIsNotAWholeChain) {
  const TwoMembers good;
  const std::size_t first = zoo::kArchiveHeaderSize;
  const std::string& bytes = good.bytes;
  struct Case {
    std::string what;
    std::string bytes;
  };
  // Each case breaks one rule: "entry CRC" alters the data CRC and leaves the old entry CRC,
  // 0x7FFFFFFF sends the walk past the end, 100000 puts data outside, and 3 is above the last
  // known method. 0xC8 at offset 56 claims a 200-byte long name. Dropping the last 56 bytes
  // removes the closing entry, and 30 bytes are fewer than the 34-byte header.
  const Case cases[] = {
      {"header tag", std::string(bytes).replace(zoo::kHeaderTagAt, 1, "X")},
      {"first entry not negated", std::string(bytes).replace(zoo::kFirstEntryNegatedAt, 1, "X")},
      {"entry tag", std::string(bytes).replace(good.second, 1, "X")},
      {"entry CRC", changedEntry(bytes, good.second, zoo::kDataCrcAt, "XX", false)},
      {"chain pointing back", changedEntry(bytes, good.second, zoo::kNextAt, u32(first))},
      {"chain pointing at itself", changedEntry(bytes, good.second, zoo::kNextAt,
                                                u32(static_cast<std::uint32_t>(good.second)))},
      {"chain pointing outside", changedEntry(bytes, first, zoo::kNextAt, u32(0x7FFFFFFF))},
      {"data outside", changedEntry(bytes, first, zoo::kPackedSizeAt, u32(100000))},
      {"unknown method", changedEntry(bytes, first, zoo::kMethodAt, "\x03")},
      {"unknown entry type", changedEntry(bytes, first, zoo::kTypeAt, "\x07")},
      {"variable part overrun", changedEntry(bytes, first, zoo::kEntrySize, "\xC8")},
      {"no closing entry", bytes.substr(0, bytes.size() - zoo::kEntrySize)},
      {"cut in the header", bytes.substr(0, 30)},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(parseZooHeaders(c.bytes), DosarcError) << c.what;
  }
  // The unaltered archive parses, so each throw above comes from its own change.
  EXPECT_EQ(parseZooHeaders(bytes).entries.size(), 2u);
}

// Every field of every entry forged, its entry CRC put right so that the forgery gets past that
// check: the walk either refuses the archive or hands out entries that lie inside it (the test
// build runs under the sanitizers, which catch any read outside).
TEST(ZooHeaders, ForgedFieldsAreRefusedOrStayInside) {
  const TwoMembers good;
  const ZooHeaders genuine = parseZooHeaders(good.bytes);
  std::vector<ZooEntry> entries = genuine.entries;
  entries.push_back(genuine.endEntry);
  for (const ZooEntry& entry : entries) {
    for (std::size_t at = 0; at < entry.size; ++at) {
      // The CRC bytes are skipped because changedEntry overwrites them anyway.
      if (at == zoo::kEntryCrcAt || at == zoo::kEntryCrcAt + 1) {
        continue;
      }
      // Four values per byte: zero, one, the largest signed value and all bits set.
      for (const char value : {'\x00', '\x01', '\x7F', '\xFF'}) {
        const std::string forged =
            changedEntry(good.bytes, entry.offset, at, std::string(1, value));
        try {
          // A forgery that parses must still hand out entries and data ranges that lie within the
          // bytes.
          for (const ZooEntry& read : parseZooHeaders(forged).entries) {
            EXPECT_LE(read.dataEnd(), forged.size());
            EXPECT_LE(read.offset + read.size, forged.size());
          }
        } catch (const DosarcError&) {
        }
      }
    }
  }
}

// Type 1 entries, from the first ZOO versions, end after the short name and keep no entry CRC.
TEST(ZooHeaders, ReadsTheOldestEntryLayout) {
  std::string bytes = zooArchiveHeader();
  // Keeps only the first 51 bytes of a type 2 entry, which drops the size, time-zone and CRC
  // fields.
  std::string entry = member(bytes.size(), "", "OLD.TXT", "").substr(0, zoo::kOldEntrySize);
  entry[zoo::kTypeAt] = 1;
  const std::size_t data = bytes.size() + zoo::kOldEntrySize;
  // No leader is written here: the data starts right after the entry, and the next entry follows
  // its 3 bytes.
  entry.replace(zoo::kNextAt, 4, u32(static_cast<std::uint32_t>(data + 3)));
  entry.replace(zoo::kDataAt, 4, u32(static_cast<std::uint32_t>(data)));
  entry.replace(zoo::kPackedSizeAt, 4, u32(3));
  // The closing entry is also cut to the old layout, so no CRC is checked for it.
  std::string end = zooEndEntry().substr(0, zoo::kOldEntrySize);
  end[zoo::kTypeAt] = 1;
  bytes += entry + "abc" + end;

  const ZooHeaders headers = parseZooHeaders(bytes);
  ASSERT_EQ(headers.entries.size(), 1u);
  EXPECT_EQ(headers.entries[0].name, "OLD.TXT");
  EXPECT_EQ(headers.entries[0].packedSize, 3u);
}

TEST(ZooHeaders, ReadsEveryGenuineSampleAndClosesTheChainAsZooDoes) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  struct Case {
    const char* sample;
    const char* name;
    int method;
  };
  for (const Case& c :
       {Case{"default.zoo", "license", 1}, Case{"store.zoo", "../license", 0},
        Case{"high_per.zoo", "../license", 2}, Case{"wrongcrc16.zoo", "../license", 0}}) {
    SCOPED_TRACE(c.sample);
    const std::string bytes =
        test::readHostFile(test::samplesFolder() / "unarc-rs" / "zoo" / c.sample);
    const ZooHeaders headers = parseZooHeaders(bytes);
    ASSERT_EQ(headers.entries.size(), 1u);
    EXPECT_EQ(headers.entries[0].name, c.name);
    EXPECT_EQ(headers.entries[0].method, c.method);
    EXPECT_EQ(headers.entries[0].originalSize, 11357u);
    // Each sample's closing entry runs to the end of the file and matches zooEndEntry byte for
    // byte. wrongcrc16.zoo still parses because the data CRC is only read, never checked here.
    EXPECT_EQ(bytes.substr(headers.endEntry.offset), zooEndEntry());
  }
}

}  // namespace
}  // namespace dosarc
