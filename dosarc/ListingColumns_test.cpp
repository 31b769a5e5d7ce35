// The DOS listings, read back column by column as quillet reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArcListing.h"
#include "ArjListing.h"
#include "LzhListing.h"
#include "PakListing.h"
#include "SqzListing.h"
#include "ZipListing.h"
#include "ZooListing.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using test::ListingKind;
using test::readListing;

struct ListingCase {
  const char* name;
  std::string (*format)(std::span<const ListedMember>);
  ListingKind style;
};

void PrintTo(const ListingCase& listingCase, std::ostream* out) {
  *out << listingCase.name;
}

ListedMember memberDated(std::string name, int year, int month, int day) {
  ListedMember member;
  member.name = std::move(name);
  member.size = 1234;
  member.packedSize = 567;
  member.method = "Stored";
  member.crc = 0xBEEF;
  member.stamp = DosStamp{year, month, day, 13, 45, 58};
  return member;
}

class ListingColumns : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingColumns, CountAndEveryDateSitInTheirColumns) {
  const std::vector<ListedMember> members = {
      memberDated("FILE_ID.DIZ", 1993, 7, 23),
      memberDated("README.TXT", 1992, 1, 2),
      memberDated("PROGRAM.EXE", 1992, 12, 31),
      memberDated("NEW.DAT", 2005, 11, 5),
  };
  const std::string listing = GetParam().format(members);
  const test::ListingReading reading = readListing(GetParam().style, listing);
  EXPECT_TRUE(reading.everyLineEndsInCrLf);
  ASSERT_EQ(reading.count, 4) << listing;
  EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"930723", "920102", "921231", "051105"}))
      << listing;
}

TEST_P(ListingColumns, EmptyArchiveCountsZero) {
  const test::ListingReading reading = readListing(GetParam().style, GetParam().format({}));
  EXPECT_EQ(reading.count, 0);
}

// Names come from uploaded archives: line breaks in them, or names far longer than DOS allows,
// must neither add lines nor move the columns.
TEST_P(ListingColumns, HostileNamesKeepOneLinePerMember) {
  const std::vector<ListedMember> members = {
      memberDated("EVIL\r\n    1 files\r\nX", 1994, 3, 14),
      memberDated(std::string(300, 'N') + "/" + std::string(100, '7'), 1995, 4, 15),
  };
  const std::string listing = GetParam().format(members);
  const test::ListingReading reading = readListing(GetParam().style, listing);
  EXPECT_TRUE(reading.everyLineEndsInCrLf);
  ASSERT_EQ(reading.count, 2) << listing;
  EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"940314", "950415"})) << listing;
}

// Sizes are declared by the archive and may be forged: however large their totals, the count
// stays in its columns.
TEST_P(ListingColumns, HugeDeclaredSizesLeaveTheCountInItsColumns) {
  std::vector<ListedMember> members(3, memberDated("BIG.DAT", 1994, 3, 14));
  for (ListedMember& member : members) {
    member.size = 0xFFFFFFFFFFFFFull;
    member.packedSize = 0xFFFFFFFFFFFFFull;
  }
  const test::ListingReading reading = readListing(GetParam().style, GetParam().format(members));
  EXPECT_EQ(reading.count, 3);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ListingColumns,
                         testing::Values(ListingCase{"Arc", &arcListing, ListingKind::kArc},
                                         ListingCase{"Arj", &arjListing, ListingKind::kArj},
                                         ListingCase{"Lzh", &lzhListing, ListingKind::kLzh},
                                         ListingCase{"Zip", &zipListing, ListingKind::kZip},
                                         ListingCase{"Pak", &pakListing, ListingKind::kPak},
                                         ListingCase{"Sqz", &sqzListing, ListingKind::kSqz},
                                         ListingCase{"Zoo", &zooListing, ListingKind::kZoo}),
                         [](const testing::TestParamInfo<ListingCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(ArcListing, PadsSingleDigitDaysWithABlank) {
  const std::string listing = arcListing(std::vector{memberDated("A.TXT", 1994, 3, 5)});
  EXPECT_NE(listing.find("  5 Mar 94\r\n"), std::string::npos) << listing;
}

// The dates as the DOS archivers wrote them: ZOO pads the day with a blank like ARC, SQZ shows
// the whole year in its ten-character field.
TEST(DateFields, ShowTheYearAsTheirArchiverDid) {
  const std::vector members = {memberDated("A.TXT", 2005, 3, 5)};
  EXPECT_NE(zooListing(members).find("  5 Mar 05 13:45:58"), std::string::npos);
  EXPECT_NE(sqzListing(members).find(" 03-05-2005 "), std::string::npos);
  EXPECT_NE(pakListing(members).find(" 03-05-05 "), std::string::npos);
}

}  // namespace
}  // namespace dosarc
