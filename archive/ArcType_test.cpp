/*
 * Writes small files to a test drive and checks the kind ARCTYPE finds for each, then checks the
 * rows archiveTypeOf hands out.
 */
#include "archive/ArcType.h"

#include <gtest/gtest.h>

#include "state/testing/TestRun.h"

namespace quillet {
namespace {

// Built from ints so that zero and bytes above 0x7F go in exactly as listed.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) {
    out.push_back(static_cast<char>(v));
  }
  return out;
}

TEST(ArcType, DetectsKindsFromTheFirstBytes) {
  struct Case {
    const char* name;
    std::string content;
    ArchiveKind kind;
  };
  // Twenty dots make each file longer than ten bytes, so the head is examined.
  const std::string pad(20, '.');
  // The cases cover the ten-byte limit, every LHA method form, a signature at offset 4 and one
  // past the tenth byte, override order, PAK as the last resort, and exact-case endings.
  const Case cases[] = {
      {"TEN.ARC", bytes({0x1a, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
       ArchiveKind::kUnknown},  // 10 bytes: no test
      {"ELEVEN.ARC", bytes({0x1a, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), ArchiveKind::kArc},
      {"A.ARJ", bytes({0x60, 0xea}) + pad, ArchiveKind::kArj},
      {"A.LZH", "xx-lh5-" + pad, ArchiveKind::kLzh},
      {"STORED.LZH", "xx-lh0-" + pad, ArchiveKind::kLzh},  // any LHA method marks LZH
      {"OLD.LZH", "xx-lh1-" + pad, ArchiveKind::kLzh},
      {"NEW.LZH", "xx-lh7-" + pad, ArchiveKind::kLzh},
      {"LARC.LZH", "xx-lz5-" + pad, ArchiveKind::kLzh},
      {"A.ZIP", "PK\x03\x04" + pad, ArchiveKind::kZip},
      {"LATE.ZIP", "1234PK\x03\x04" + pad, ArchiveKind::kZip},  // at offset 4
      {"A.SQZ", "HLSQZ1" + pad, ArchiveKind::kSqz},
      {"A.ZOO", "ZOO 2.10" + pad, ArchiveKind::kZoo},
      {"BOTH.ZOO", "\x1aZOO" + pad, ArchiveKind::kZoo},  // the later test wins
      {"ARC.PAK", "\x1a" + pad + std::string("\xfe\x00", 2),
       ArchiveKind::kArc},  // PAK only when nothing else matched
      {"A.PAK", "xx" + pad + std::string("\xfe\x00", 2), ArchiveKind::kPak},
      {"LASTBYTE.PAK", "xx" + pad + std::string("\x00\xfe", 2), ArchiveKind::kUnknown},
      {"FAR.ZIP", "0123456789PK\x03\x04" + pad, ArchiveKind::kUnknown},  // past the tenth byte
      {"GAME.EXE", "PK\x03\x04" + pad, ArchiveKind::kUnknown},           // never opened
      {"DOTCOM", "PK\x03\x04" + pad, ArchiveKind::kUnknown},
      {"game.exe", "PK\x03\x04" + pad, ArchiveKind::kZip},  // a lower-case ending is examined
  };
  testing::TestRun t;
  // Every case shares one drive, with one file per name under C:\UP.
  for (const auto& c : cases) {
    t.drive.put(std::string("UP/") + c.name, c.content);
    const ArchiveType type = ARCTYPE(t.run, std::string("C:\\UP\\") + c.name);
    EXPECT_EQ(type.kind, c.kind) << c.name;
  }
}

// The commands end in a blank so that the archive path can be appended directly.
TEST(ArcType, HandsBackTheTableRow) {
  const ArchiveType zip = archiveTypeOf(ArchiveKind::kZip);
  EXPECT_EQ(zip.typeName, "ZIP");
  EXPECT_EQ(zip.addCommand, "PKZIP -A ");
  EXPECT_EQ(zip.extractCommand, "PKUNZIP -E ");
  EXPECT_EQ(zip.listCommand, "PKUNZIP -V ");
  EXPECT_EQ(archiveTypeOf(ArchiveKind::kLzh).typeName, "LZH");
  EXPECT_EQ(archiveTypeOf(ArchiveKind::kLzh).extractCommand, "LHA E ");
  // The ZOO archiver takes its extract command in lower case.
  EXPECT_EQ(archiveTypeOf(ArchiveKind::kZoo).extractCommand, "zoo e ");
  // An unknown kind gets empty commands, so nothing runs an archiver for it.
  const ArchiveType unknown = archiveTypeOf(ArchiveKind::kUnknown);
  EXPECT_EQ(unknown.typeName, "UNKNOWN");
  EXPECT_EQ(unknown.addCommand + unknown.extractCommand + unknown.listCommand, "");
}

}  // namespace
}  // namespace quillet
