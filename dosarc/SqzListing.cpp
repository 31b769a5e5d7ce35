/*
 * Builds the text listing of an SQZ archive: two header lines, one line per member, then a rule
 * and a totals line. Every line is assembled with ListingLine. Method, date, time, CRC and name go
 * at their start columns through at; the original size, packed size and saving go at their end
 * columns through endingAt, so the numbers in a column share their last digit.
 */
#include "SqzListing.h"

namespace dosarc {
namespace {

// The member count is padded to this width, so "files." at column 7 follows it.
constexpr std::size_t kCountWidth = 6;
constexpr std::size_t kFilesColumn = 7;
constexpr std::size_t kMethodWidth = 8;
// End columns of the right-aligned size, packed size and saving fields; the rule's dashes use the
// same ends so they sit under their numbers.
constexpr std::size_t kOriginalEnd = 19;
constexpr std::size_t kPackedEnd = 29;
constexpr std::size_t kRatioEnd = 36;
constexpr std::size_t kDateColumn = 42;
constexpr std::size_t kTimeColumn = 54;
constexpr std::size_t kCrcColumn = 64;
constexpr std::size_t kNameColumn = 74;

std::string ruleLine() {
  return ListingLine()
      .at(1, "--------")
      .endingAt(kOriginalEnd, "--------")
      .endingAt(kPackedEnd, "--------")
      .endingAt(kRatioEnd, "-----")
      .at(kDateColumn, "----------")
      .at(kTimeColumn, "--------")
      .at(kCrcColumn, "--------")
      .at(kNameColumn, "----")
      .str();
}

std::string headerLines() {
  const std::string titles = ListingLine()
                                 .at(1, "Method")
                                 .endingAt(kOriginalEnd, "Original")
                                 .endingAt(kPackedEnd, "Packed")
                                 .endingAt(kRatioEnd, "Saved")
                                 .at(kDateColumn, "Date")
                                 .at(kTimeColumn, "Time")
                                 .at(kCrcColumn, "CRC-32")
                                 .at(kNameColumn, "Name")
                                 .str();
  // The titles come first, then the same rule that later opens the totals.
  return titles + ruleLine();
}

std::string memberLine(const ListedMember& member) {
  return ListingLine()
      .at(1, listedName(member.method, kMethodWidth))
      .endingAt(kOriginalEnd, std::to_string(member.size))
      .endingAt(kPackedEnd, std::to_string(member.packedSize))
      .endingAt(kRatioEnd, savingPercent(member.size, member.packedSize))
      .at(kDateColumn, monthFirstDate(member.stamp, true))
      .at(kTimeColumn, timeOfDay(member.stamp, true))
      .at(kCrcColumn, hexDigits(member.crc, 8, true))
      .at(kNameColumn, listedName(member.name, member.name.size()))
      .str();
}

std::string totalLines(std::span<const ListedMember> members) {
  // The totals reuse savingPercent, so the ratio on the totals line is computed in the same way as
  // on each member line.
  const auto [size, packed] = totalsOf(members);
  return ruleLine() + ListingLine()
                          .endingAt(kOriginalEnd, std::to_string(size))
                          .endingAt(kPackedEnd, std::to_string(packed))
                          .endingAt(kRatioEnd, savingPercent(size, packed))
                          .at(1, padLeft(std::to_string(members.size()) + " ", kCountWidth))
                          .at(kFilesColumn, "files.")
                          .str();
}

}  // namespace

std::string sqzListing(std::span<const ListedMember> members) {
  // An empty archive still gets its header, rule and a totals line counting 0 files.
  std::string listing = headerLines();
  for (const ListedMember& member : members) {
    listing += memberLine(member);
  }
  return listing + totalLines(members);
}

}  // namespace dosarc
