#include "dosarc/decode/SqzReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dosarc/decode/testing/DecodeTestSupport.h"

namespace dosarc::decode {
namespace {

using testing::readFixture;

constexpr std::uint32_t kLicenseSize = 11357;
constexpr std::uint32_t kLicenseCrc = 0x7B5D04BC;
// Genuine archives close with a block naming the program, then the end block.
const std::vector<std::uint8_t> kClosingBlocks = {3, 5, 0, 'H', 'L', 'S', 'Q', 'Z', 0};

// Every sample has one member at offset 8, just after the archive header. Its data starts after
// the length byte, the checksum byte, 18 fixed fields and the name, so 8 + 2 + 18 + 7 for
// "LICENSE".
TEST(SqzReader, ListsEverySampleMember) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  struct Case {
    std::string file;
    std::string name;
    int method;
    std::uint32_t packedSize;
  };
  for (const Case& c :
       {Case{"store.sqz", "..\\LICENSE", 0, kLicenseSize},
        Case{"license_m1.sqz", "LICENSE", 1, 3935}, Case{"license_m2.sqz", "LICENSE", 2, 3936},
        Case{"license_m3.sqz", "LICENSE", 3, 3932}, Case{"license_m4.sqz", "LICENSE", 4, 3932}}) {
    SCOPED_TRACE(c.file);
    const std::vector<std::uint8_t> archive = readFixture("unarc-rs/sqz/" + c.file);
    const auto listing = listSqz(archive);
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->complete);
    EXPECT_FALSE(listing->hasPassword);
    ASSERT_EQ(listing->members.size(), 1U);
    const SqzMember& member = listing->members[0];
    EXPECT_EQ(member.name, c.name);
    EXPECT_EQ(member.method, c.method);
    EXPECT_EQ(member.packedSize, c.packedSize);
    EXPECT_EQ(member.originalSize, kLicenseSize);
    EXPECT_EQ(member.crc32, kLicenseCrc);
    EXPECT_EQ(member.attributes, 0x20);
    // The stored sample keeps its name as written, "..\LICENSE", so its data starts three bytes
    // later.
    EXPECT_EQ(member.headerOffset, 8U);
    EXPECT_EQ(member.dataOffset, 8U + 2 + 18 + c.name.size());
    EXPECT_EQ(listing->insertOffset, member.dataOffset + member.packedSize);
    // insertOffset lands exactly where the closing blocks begin, so they are the whole remainder
    // of the file.
    EXPECT_EQ(std::vector(archive.begin() + static_cast<std::ptrdiff_t>(listing->insertOffset),
                          archive.end()),
              kClosingBlocks);
  }
}

// Each damaged copy still lists, since the signature is intact. `complete` is false and only
// members read before the break are kept.
TEST(SqzReader, StopsIncompleteAtACutOrForgedChain) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const std::vector<std::uint8_t> whole = readFixture("unarc-rs/sqz/license_m1.sqz");
  const auto listed = listSqz(whole);
  ASSERT_TRUE(listed && listed->members.size() == 1);
  const std::size_t dataEnd = listed->insertOffset;

  auto cut = [&](std::size_t size) { return std::vector(whole.begin(), whole.begin() + size); };
  auto forged = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> copy = whole;
    copy[at] = value;
    return copy;
  };
  struct Case {
    std::string what;
    std::vector<std::uint8_t> archive;
    std::size_t members;
  };
  // Byte 9 is the member's checksum byte; byte 14 is the top byte of its packed size, since the
  // fields start at 10. 0xFF there pushes the size far past the file. "closing block cut" keeps 4
  // of the 8 bytes the program-name block needs.
  for (const Case& c : {Case{"header only", cut(8), 0}, Case{"member header cut", cut(20), 0},
                        Case{"member data cut", cut(dataEnd - 1), 0},
                        Case{"closing block cut", cut(dataEnd + 4), 1},
                        Case{"no end block", cut(whole.size() - 1), 1},
                        Case{"checksum wrong", forged(9, whole[9] ^ 1U), 0},
                        Case{"packed size forged", forged(14, 0xFF), 0}}) {
    SCOPED_TRACE(c.what);
    const auto listing = listSqz(c.archive);
    ASSERT_TRUE(listing);
    EXPECT_FALSE(listing->complete);
    EXPECT_EQ(listing->members.size(), c.members);
  }
}

TEST(SqzReader, SkipsCommentAndPasswordBlocksAndNotesThePassword) {
  // Signature, host OS 0 and archive flags 3 at byte 7.
  std::vector<std::uint8_t> archive = {'H', 'L', 'S', 'Q', 'Z', '1', 0, 3};
  // Comment: original size, packed size 2, flags, CRC, packed text.
  archive.insert(archive.end(), {1, 9, 0, 2, 0, 0, 1, 2, 3, 4, 'h', 'i'});
  const std::size_t commentEnd = archive.size();
  // Password: a length and the check data.
  archive.insert(archive.end(), {2, 2, 0, 0xAB, 0xCD});
  // A member "A", stored, 1 byte.
  const std::vector<std::uint8_t> fields = {0, 1, 0, 0,    0, 1, 0, 0, 0,  0,
                                            0, 0, 0, 0x20, 0, 0, 0, 0, 'A'};
  unsigned sum = 0;
  for (const std::uint8_t byte : fields) {
    sum += byte;
  }
  archive.push_back(static_cast<std::uint8_t>(fields.size()));
  // The checksum byte is the fields' sum cut to a byte: 1 + 1 + 0x20 + 'A' = 99.
  archive.push_back(static_cast<std::uint8_t>(sum));
  archive.insert(archive.end(), fields.begin(), fields.end());
  archive.push_back('x');
  archive.insert(archive.end(), kClosingBlocks.begin(), kClosingBlocks.end());

  const auto listing = listSqz(archive);
  ASSERT_TRUE(listing);
  EXPECT_TRUE(listing->complete);
  EXPECT_EQ(listing->archiveFlags, 3);
  ASSERT_EQ(listing->members.size(), 1U);
  EXPECT_EQ(listing->members[0].name, "A");
  // The comment block takes 10 + 2 bytes; the password block takes 3 + 2, so the member starts 5
  // bytes after the comment ends.
  EXPECT_EQ(listing->members[0].headerOffset, commentEnd + 5);
  EXPECT_EQ(archive[listing->members[0].dataOffset], 'x');
  EXPECT_TRUE(listing->hasPassword);
}

TEST(SqzReader, RefusesOtherFiles) {
  // Right signature but only 7 bytes, one short of the 8-byte archive header.
  EXPECT_FALSE(listSqz(std::vector<std::uint8_t>{'H', 'L', 'S', 'Q', 'Z', '1', 0}));
  EXPECT_FALSE(listSqz(std::vector<std::uint8_t>{'P', 'K', 3, 4, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace dosarc::decode
