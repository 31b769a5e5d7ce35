/*
 * Builds ARC's listing text in three parts: the column titles and their rule line, one line for
 * each member, then a rule line and a total line. Each line is assembled by ListingLine, which
 * places each field either starting at a column (at) or ending at one (endingAt). The member lines
 * and the total line use the same length column, so the sizes and their sum line up at column 27.
 */
#include "ArcListing.h"

namespace dosarc {
namespace {

constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kLengthEnd = 27;
constexpr std::size_t kDateColumn = 30;
constexpr std::size_t kTotalColumn = 6;
constexpr std::size_t kCountEnd = 17;
constexpr std::size_t kCountWidth = 4;

// Each rule is placed where its title sits: the Name rule starts at column 1, the Length rule ends
// at 27 and the Date rule starts at 30.
std::string headerLines() {
  const std::string titles =
      ListingLine().at(1, "Name").endingAt(kLengthEnd, "Length").at(kDateColumn, "Date").str();
  return titles + ListingLine()
                      .at(1, "============")
                      .endingAt(kLengthEnd, "========")
                      .at(kDateColumn, "=========")
                      .str();
}

// The name goes through listedName with width 12, the original (not packed) size ends at column
// 27, and namedMonthDate writes the member's DOS stamp from column 30.
std::string memberLine(const ListedMember& member) {
  return ListingLine()
      .at(1, listedName(member.name, kNameWidth))
      .endingAt(kLengthEnd, std::to_string(member.size))
      .at(kDateColumn, namedMonthDate(member.stamp))
      .str();
}

// The count is padded to 4 and ends at column 17, so 3 members give "   3" in columns 14 to 17,
// after "Total" at column 6. Fields are placed by column, not by call order.
std::string totalLines(std::span<const ListedMember> members) {
  const std::uint64_t size = totalsOf(members).size;
  const std::string rules = ListingLine().at(9, "====").endingAt(kLengthEnd, "========").str();
  return rules + ListingLine()
                     .endingAt(kLengthEnd, std::to_string(size))
                     .at(kTotalColumn, "Total")
                     .endingAt(kCountEnd, padLeft(std::to_string(members.size()), kCountWidth))
                     .str();
}

}  // namespace

// With no members the listing still has both header lines and a total line showing a size of 0 and
// a count of 0.
std::string arcListing(std::span<const ListedMember> members) {
  std::string listing = headerLines();
  for (const ListedMember& member : members) {
    listing += memberLine(member);
  }
  return listing + totalLines(members);
}

}  // namespace dosarc
