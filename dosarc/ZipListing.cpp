/*
 * Builds the PKUNZIP -V listing text by placing fields at fixed columns with ListingLine: a title
 * line and a dash line for the headers, one line per member, then a dash line and a totals line.
 * The column constants are shared by all three parts, so moving one moves the header, the member
 * field and the total together. `endingAt` right-aligns a field so that it ends at the column, and
 * `at` starts one there. For example, a count of 3 ends at column 69, under the seven dashes that
 * fill columns 63-69.
 */
#include "ZipListing.h"

namespace dosarc {
namespace {

constexpr std::size_t kLengthEnd = 8;
constexpr std::size_t kMethodColumn = 10;
constexpr std::size_t kSizeEnd = 24;
constexpr std::size_t kRatioEnd = 28;
constexpr std::size_t kDateColumn = 31;
constexpr std::size_t kTimeColumn = 41;
constexpr std::size_t kCrcColumn = 48;
constexpr std::size_t kEncryptedColumn = 63;
constexpr std::size_t kNameColumn = 64;
constexpr std::size_t kCountEnd = 69;

std::string headerLines() {
  const std::string titles = ListingLine()
                                 .endingAt(kLengthEnd, "Length")
                                 .at(kMethodColumn, "Method")
                                 .endingAt(kSizeEnd, "Size")
                                 .at(kRatioEnd - 2, "Ratio")
                                 .at(kDateColumn + 2, "Date")
                                 .at(kTimeColumn, "Time")
                                 .at(kCrcColumn, "CRC-32")
                                 .at(kNameColumn, "Name")
                                 .str();
  // The dash line uses the same positions as the titles, so each run of dashes sits under its
  // title.
  const std::string rules = ListingLine()
                                .endingAt(kLengthEnd, "------")
                                .at(kMethodColumn, "------")
                                .endingAt(kSizeEnd, "----")
                                .at(kRatioEnd - 2, "-----")
                                .at(kDateColumn + 2, "----")
                                .at(kTimeColumn, "----")
                                .at(kCrcColumn, "------")
                                .at(kNameColumn, "----")
                                .str();
  return titles + rules;
}

std::string memberLine(const ListedMember& member) {
  ListingLine line;
  line.endingAt(kLengthEnd, std::to_string(member.size))
      .at(kMethodColumn, listedName(member.method, 7))
      .endingAt(kSizeEnd, std::to_string(member.packedSize))
      .endingAt(kRatioEnd, savingPercent(member.size, member.packedSize))
      .at(kDateColumn, monthFirstDate(member.stamp, false))
      .at(kTimeColumn, timeOfDay(member.stamp, false))
      .at(kCrcColumn, hexDigits(member.crc, 8, false));
  // The star goes in column 63, just left of the name at 64, so an encrypted member shifts no
  // other field.
  if (member.encrypted) {
    line.at(kEncryptedColumn, "*");
  }
  return line.at(kNameColumn, listedName(member.name, member.name.size())).str();
}

std::string totalLines(std::span<const ListedMember> members) {
  // The totals ratio is worked out from the summed sizes, not averaged over the members' own
  // ratios.
  const auto [size, packed] = totalsOf(members);
  const std::string rules = ListingLine()
                                .endingAt(kLengthEnd, "------")
                                .endingAt(kSizeEnd, "------")
                                .endingAt(kRatioEnd, "---")
                                .endingAt(kCountEnd, "-------")
                                .str();
  const std::string totals = ListingLine()
                                 .endingAt(kLengthEnd, std::to_string(size))
                                 .endingAt(kSizeEnd, std::to_string(packed))
                                 .endingAt(kRatioEnd, savingPercent(size, packed))
                                 .endingAt(kCountEnd, std::to_string(members.size()))
                                 .str();
  return rules + totals;
}

}  // namespace

std::string zipListing(std::span<const ListedMember> members) {
  std::string listing = headerLines();
  for (const ListedMember& member : members) {
    listing += memberLine(member);
  }
  return listing + totalLines(members);
}

}  // namespace dosarc
