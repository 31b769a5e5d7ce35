/*
 * Builds a PAK-style listing: a title row, a rule of '=', one row per member, then the same rule
 * and a totals row. As in the LZH listing, shared column constants and ListingLine's at and
 * endingAt keep the columns aligned. Unlike it, rows show the whole stored name cut to 12
 * characters, and there is no ratio column.
 */
#include "PakListing.h"

namespace dosarc {
namespace {

// The name and method widths, 12 and 9, match the lengths of the '=' runs under them.
constexpr std::size_t kNameWidth = 12;
// The count is padded to 4 and ends at column 12, so it fills columns 9 to 12. Seven members give
// "   7" there, after "Total" in columns 1 to 5.
constexpr std::size_t kCountEnd = 12;
constexpr std::size_t kCountWidth = 4;
constexpr std::size_t kLengthEnd = 22;
constexpr std::size_t kDateColumn = 25;
constexpr std::size_t kTimeColumn = 35;
constexpr std::size_t kMethodColumn = 42;
constexpr std::size_t kMethodWidth = 9;
constexpr std::size_t kPackedEnd = 60;
constexpr std::size_t kCrcColumn = 63;

// The same rule is printed under the titles and above the totals.
std::string ruleLine() {
  return ListingLine()
      .at(1, "============")
      .endingAt(kLengthEnd, "========")
      .at(kDateColumn, "========")
      .at(kTimeColumn, "=====")
      .at(kMethodColumn, "=========")
      .endingAt(kPackedEnd, "========")
      .at(kCrcColumn, "====")
      .str();
}

std::string headerLines() {
  const std::string titles = ListingLine()
                                 .at(1, "Name")
                                 .endingAt(kLengthEnd, "Length")
                                 .at(kDateColumn, "Date")
                                 .at(kTimeColumn, "Time")
                                 .at(kMethodColumn, "Method")
                                 .endingAt(kPackedEnd, "Packed")
                                 .at(kCrcColumn, "CRC")
                                 .str();
  return titles + ruleLine();
}

std::string memberLine(const ListedMember& member) {
  // The name is the stored name as it is, directory included, cut to 12. Only the low 16 bits of
  // the CRC are printed, as 4 hex digits.
  return ListingLine()
      .at(1, listedName(member.name, kNameWidth))
      .endingAt(kLengthEnd, std::to_string(member.size))
      .at(kDateColumn, monthFirstDate(member.stamp, false))
      .at(kTimeColumn, timeOfDay(member.stamp, false))
      .at(kMethodColumn, listedName(member.method, kMethodWidth))
      .endingAt(kPackedEnd, std::to_string(member.packedSize))
      .at(kCrcColumn, hexDigits(member.crc & 0xFFFF, 4, true))
      .str();
}

std::string totalLines(std::span<const ListedMember> members) {
  // totalsOf sums the original and packed sizes across every member.
  const auto [size, packed] = totalsOf(members);
  return ruleLine() + ListingLine()
                          .endingAt(kLengthEnd, std::to_string(size))
                          .endingAt(kPackedEnd, std::to_string(packed))
                          .at(1, "Total")
                          .endingAt(kCountEnd, padLeft(std::to_string(members.size()), kCountWidth))
                          .str();
}

}  // namespace

// With no members the listing still has its titles, both rules, and a totals row with a count of
// 0.
std::string pakListing(std::span<const ListedMember> members) {
  std::string listing = headerLines();
  for (const ListedMember& member : members) {
    listing += memberLine(member);
  }
  return listing + totalLines(members);
}

}  // namespace dosarc
