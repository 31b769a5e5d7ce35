/*
 * Builds the text of an LHA-style listing from ListedMember records: a row of titles, a row of
 * dashes, one row per member, then a rule and a totals row. Every row is built with ListingLine,
 * where at places text starting at a column and endingAt right-aligns text so it ends at a column.
 * All rows use the same column constants, so titles, values and rules line up.
 */
#include "LzhListing.h"

#include <cstdio>

#include "MemberName.h"

namespace dosarc {
namespace {

// The name column is 14 wide, the same length as the dashes placed under it at column 1.
constexpr std::size_t kNameWidth = 14;
constexpr std::size_t kCountEnd = 6;
constexpr std::size_t kFilesColumn = 8;
// The end columns of Original, Packed and Ratio, used by the titles, the member rows and the
// totals alike.
constexpr std::size_t kSizeEnd = 24;
constexpr std::size_t kPackedEnd = 34;
constexpr std::size_t kRatioEnd = 41;
constexpr std::size_t kDateColumn = 43;
constexpr std::size_t kTimeColumn = 52;
constexpr std::size_t kMethodColumn = 61;
constexpr std::size_t kCrcColumn = 67;

// LHA shows the packed size as a percentage of the original.
std::string ratioText(std::uint64_t size, std::uint64_t packed) {
  // An empty original counts as 100.0, and anything above 999.9 is clamped so the text never
  // passes "999.9%", the width of the six dashes. For example, size 2000 and packed 500 give
  // "25.0%".
  const double percent = size == 0 ? 100.0 : static_cast<double>(packed) * 100.0 / size;
  char text[24];
  std::snprintf(text, sizeof text, "%.1f%%", percent > 999.9 ? 999.9 : percent);
  return text;
}

// "Name" starts at column 2 while its dashes start at column 1.
std::string headerLines() {
  const std::string titles = ListingLine()
                                 .at(2, "Name")
                                 .endingAt(kSizeEnd, "Original")
                                 .endingAt(kPackedEnd, "Packed")
                                 .endingAt(kRatioEnd, "Ratio")
                                 .at(kDateColumn, "Date")
                                 .at(kTimeColumn, "Time")
                                 .at(kMethodColumn, "Type")
                                 .at(kCrcColumn, "CRC")
                                 .str();
  return titles + ListingLine()
                      .at(1, "--------------")
                      .endingAt(kSizeEnd, "--------")
                      .endingAt(kPackedEnd, "--------")
                      .endingAt(kRatioEnd, "------")
                      .at(kDateColumn, "--------")
                      .at(kTimeColumn, "--------")
                      .at(kMethodColumn, "-----")
                      .at(kCrcColumn, "----")
                      .str();
}

// One line per member keeps the listing easy to read back: a name too long for the column is
// cut, as the 8.3 names of DOS never are.
std::string memberLine(const ListedMember& member) {
  // Only the base name is shown, cut to 14 characters. The method is cut to 5 characters, and only
  // the low 16 bits of the CRC are printed, as 4 hex digits.
  return ListingLine()
      .at(1, listedName(baseNameOf(member.name), kNameWidth))
      .endingAt(kSizeEnd, std::to_string(member.size))
      .endingAt(kPackedEnd, std::to_string(member.packedSize))
      .endingAt(kRatioEnd, ratioText(member.size, member.packedSize))
      .at(kDateColumn, yearFirstDate(member.stamp))
      .at(kTimeColumn, timeOfDay(member.stamp, true))
      .at(kMethodColumn, listedName(member.method, 5))
      .at(kCrcColumn, hexDigits(member.crc & 0xFFFF, 4, true))
      .str();
}

std::string totalLines(std::span<const ListedMember> members) {
  // totalsOf gives the summed original and packed sizes. The ratio is computed from those sums,
  // not averaged over the rows.
  const auto [size, packed] = totalsOf(members);
  const std::string rules = ListingLine()
                                .at(1, "--------------")
                                .endingAt(kSizeEnd, "--------")
                                .endingAt(kPackedEnd, "--------")
                                .endingAt(kRatioEnd, "------")
                                .str();
  return rules + ListingLine()
                     .endingAt(kSizeEnd, std::to_string(size))
                     .endingAt(kPackedEnd, std::to_string(packed))
                     .endingAt(kRatioEnd, ratioText(size, packed))
                     .endingAt(kCountEnd, padLeft(std::to_string(members.size()), kCountEnd))
                     .at(kFilesColumn, "files")
                     .str();
}

}  // namespace

// With no members the listing still has both title rows, the rule, and a totals row showing 0
// files and 100.0%.
std::string lzhListing(std::span<const ListedMember> members) {
  std::string listing = headerLines();
  for (const ListedMember& member : members) {
    listing += memberLine(member);
  }
  return listing + totalLines(members);
}

}  // namespace dosarc
