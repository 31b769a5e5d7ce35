/*
 * Builds the text of an ARJ listing: title and rule lines, one fixed-column line per member, then
 * a rule and a totals line. Every part places its text with ListingLine, either starting at a
 * column or ending at one. The column constants are shared, so titles, rules, member lines and
 * totals stay aligned. arjListing only joins the three parts in order.
 */
#include "ArjListing.h"

#include <algorithm>
#include <cstdio>

#include "MemberName.h"

namespace dosarc {
namespace {

// Column positions passed to ListingLine's at and endingAt, shared by every line so the columns
// line up.
constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kCountEnd = 5;
constexpr std::size_t kFilesColumn = 7;
constexpr std::size_t kSizeEnd = 23;
constexpr std::size_t kPackedEnd = 34;
constexpr std::size_t kRatioColumn = 36;
constexpr std::size_t kDateColumn = 42;
constexpr std::size_t kTimeColumn = 51;
constexpr std::size_t kCrcColumn = 60;

// ARJ shows the packed size as a fraction of the original, in five characters.
std::string ratioText(std::uint64_t size, std::uint64_t packed) {
  // The ratio is packed over original, capped at 9.999 so it stays five characters, and 0 for an
  // empty original. For example, 300 packed of 1200 prints 0.250.
  const double ratio = size == 0 ? 0.0 : std::min(9.999, static_cast<double>(packed) / size);
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", ratio);
  return text;
}

std::string dateTimeText(const DosStamp& stamp) {
  return yearFirstDate(stamp) + " " + timeOfDay(stamp, true);
}

std::string headerLines() {
  const std::string titles = ListingLine()
                                 .at(1, "Filename")
                                 .endingAt(kSizeEnd, "Original")
                                 .endingAt(kPackedEnd, "Compressed")
                                 .at(kRatioColumn, "Ratio")
                                 .at(kDateColumn, "DateTime modified")
                                 .at(kCrcColumn, "CRC-32")
                                 .str();
  return titles + ListingLine()
                      .at(1, "------------")
                      .endingAt(kSizeEnd, "----------")
                      .endingAt(kPackedEnd, "----------")
                      .at(kRatioColumn, "-----")
                      .at(kDateColumn, "-----------------")
                      .at(kCrcColumn, "--------")
                      .str();
}

// Every line under the title rule counts as a member line, so a member never takes two lines:
// a name too long for the column is cut, as the 8.3 names of DOS never are.
std::string memberLine(const ListedMember& member) {
  ListingLine line;
  // Only the base name is shown, limited to twelve characters by listedName.
  line.at(1, listedName(baseNameOf(member.name), kNameWidth))
      .endingAt(kSizeEnd, std::to_string(member.size))
      .endingAt(kPackedEnd, std::to_string(member.packedSize))
      .at(kRatioColumn, ratioText(member.size, member.packedSize))
      .at(kDateColumn, dateTimeText(member.stamp))
      .at(kCrcColumn, hexDigits(member.crc, 8, true));
  // A garbled member gets a G at kCrcColumn + 9, one blank after the eight CRC digits.
  if (member.encrypted) {
    line.at(kCrcColumn + 9, "G");
  }
  return line.str();
}

std::string totalLines(std::span<const ListedMember> members) {
  // Size and packed totals are computed over all members, so the totals ratio is the ratio of the
  // sums.
  const auto [size, packed] = totalsOf(members);
  const std::string rules = ListingLine()
                                .at(1, "------------")
                                .endingAt(kSizeEnd, "----------")
                                .endingAt(kPackedEnd, "----------")
                                .at(kRatioColumn, "-----")
                                .str();
  // The count is placed last although it sits leftmost; it is padded to five characters ending at
  // column 5, so three members give four spaces, then 3.
  return rules + ListingLine()
                     .endingAt(kSizeEnd, std::to_string(size))
                     .endingAt(kPackedEnd, std::to_string(packed))
                     .at(kRatioColumn, ratioText(size, packed))
                     .endingAt(kCountEnd, padLeft(std::to_string(members.size()), kCountEnd))
                     .at(kFilesColumn, "files")
                     .str();
}

}  // namespace

std::string arjListing(std::span<const ListedMember> members) {
  std::string listing = headerLines();
  for (const ListedMember& member : members) {
    listing += memberLine(member);
  }
  return listing + totalLines(members);
}

}  // namespace dosarc
