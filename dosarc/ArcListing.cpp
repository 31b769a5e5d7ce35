#include "ArcListing.h"

#include <array>

namespace dosarc {
namespace {

constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kLengthEnd = 27;
constexpr std::size_t kDateColumn = 30;
constexpr std::size_t kTotalColumn = 6;
constexpr std::size_t kCountEnd = 17;

std::string monthName(int month) {
  static constexpr std::array<const char*, 12> kNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? kNames[static_cast<std::size_t>(month - 1)] : "???";
}

// ARC pads the day with a blank, not a zero.
std::string dayText(int day) {
  const std::string digits = twoDigits(day);
  return digits[0] == '0' ? " " + digits.substr(1) : digits;
}

// The date ends the line: readers take the year from its last two characters.
std::string dateText(const DosStamp& stamp) {
  return dayText(stamp.day) + " " + monthName(stamp.month) + " " + twoDigits(stamp.year);
}

std::string headerLines() {
  const std::string titles =
      ListingLine().at(1, "Name").endingAt(kLengthEnd, "Length").at(kDateColumn, "Date").str();
  return titles + ListingLine()
                      .at(1, "============")
                      .endingAt(kLengthEnd, "========")
                      .at(kDateColumn, "=========")
                      .str();
}

std::string memberLine(const ListedMember& member) {
  return ListingLine()
      .at(1, listedName(member.name, kNameWidth))
      .endingAt(kLengthEnd, std::to_string(member.size))
      .at(kDateColumn, dateText(member.stamp))
      .str();
}

std::string totalLines(std::span<const ListedMember> members) {
  const std::uint64_t size = totalsOf(members).size;
  const std::string rules = ListingLine().at(9, "====").endingAt(kLengthEnd, "========").str();
  return rules + ListingLine()
                     .at(kTotalColumn, "Total")
                     .endingAt(kCountEnd, std::to_string(members.size()))
                     .endingAt(kLengthEnd, std::to_string(size))
                     .str();
}

}  // namespace

std::string arcListing(std::span<const ListedMember> members) {
  std::string listing = headerLines();
  for (const ListedMember& member : members) {
    listing += memberLine(member);
  }
  return listing + totalLines(members);
}

}  // namespace dosarc
