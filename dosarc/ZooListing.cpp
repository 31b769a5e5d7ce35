/*
 * Builds the text of a ZOO listing out of ListingLine rows: a title row and a rule, one row per
 * member, then a rule and a totals row. All rows share the same column constants, so changing one
 * moves that column in every row.
 */
#include "ZooListing.h"

namespace dosarc {
namespace {

constexpr std::size_t kLengthEnd = 8;
constexpr std::size_t kSavedEnd = 13;
constexpr std::size_t kSizeNowEnd = 22;
constexpr std::size_t kDateColumn = 25;
constexpr std::size_t kCountEnd = 28;
// padLeft widens the count to 4 characters, so 2 members give "   2", with "files" at column 30.
constexpr std::size_t kCountWidth = 4;
constexpr std::size_t kFilesColumn = 30;
constexpr std::size_t kTimeColumn = 35;
constexpr std::size_t kNameColumn = 45;

std::string ruleLine() {
  return ListingLine()
      .endingAt(kLengthEnd, "--------")
      .endingAt(kSavedEnd, "---")
      .endingAt(kSizeNowEnd, "--------")
      .at(kDateColumn, "---------")
      .at(kTimeColumn, "--------")
      .at(kNameColumn, "--------------")
      .str();
}

std::string headerLines() {
  const std::string titles = ListingLine()
                                 .endingAt(kLengthEnd, "Length")
                                 .endingAt(kSavedEnd, "CF")
                                 .endingAt(kSizeNowEnd, "Size Now")
                                 .at(kDateColumn, "Date")
                                 .at(kTimeColumn, "Time")
                                 .at(kNameColumn, "Archive Member")
                                 .str();
  // ruleLine is also used as the first line of totalLines.
  return titles + ruleLine();
}

std::string memberLine(const ListedMember& member) {
  return ListingLine()
      .endingAt(kLengthEnd, std::to_string(member.size))
      .endingAt(kSavedEnd, savingPercent(member.size, member.packedSize))
      .endingAt(kSizeNowEnd, std::to_string(member.packedSize))
      .at(kDateColumn, namedMonthDate(member.stamp))
      .at(kTimeColumn, timeOfDay(member.stamp, true))
      .at(kNameColumn, listedName(member.name, member.name.size()))
      .str();
}

std::string totalLines(std::span<const ListedMember> members) {
  // Sizes and packed sizes are summed by totalsOf across all members.
  const auto [size, packed] = totalsOf(members);
  return ruleLine() + ListingLine()
                          .endingAt(kLengthEnd, std::to_string(size))
                          .endingAt(kSavedEnd, savingPercent(size, packed))
                          .endingAt(kSizeNowEnd, std::to_string(packed))
                          .endingAt(kCountEnd, padLeft(std::to_string(members.size()), kCountWidth))
                          .at(kFilesColumn, "files")
                          .str();
}

}  // namespace

// An empty span still gives the titles, the rule and a totals row with a count of 0.
std::string zooListing(std::span<const ListedMember> members) {
  std::string listing = headerLines();
  for (const ListedMember& member : members) {
    listing += memberLine(member);
  }
  return listing + totalLines(members);
}

}  // namespace dosarc
