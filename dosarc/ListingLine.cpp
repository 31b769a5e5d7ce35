#include "ListingLine.h"

#include <algorithm>
#include <cstdio>

namespace dosarc {

ListingLine& ListingLine::at(std::size_t column, std::string_view text) {
  const std::size_t start = column - 1;
  if (text_.size() < start + text.size()) {
    text_.resize(start + text.size(), ' ');
  }
  text_.replace(start, text.size(), text);
  return *this;
}

ListingLine& ListingLine::endingAt(std::size_t lastColumn, std::string_view text) {
  const std::size_t column = text.size() >= lastColumn ? 1 : lastColumn - text.size() + 1;
  return at(column, text);
}

std::string listedName(std::string_view name, std::size_t width) {
  std::string shown(name.substr(0, width));
  std::replace_if(
      shown.begin(), shown.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
  return shown;
}

std::string twoDigits(int value) {
  const int wrapped = ((value % 100) + 100) % 100;
  return {static_cast<char>('0' + wrapped / 10), static_cast<char>('0' + wrapped % 10)};
}

std::string yearFirstDate(const DosStamp& stamp) {
  return twoDigits(stamp.year) + "-" + twoDigits(stamp.month) + "-" + twoDigits(stamp.day);
}

std::string timeOfDay(const DosStamp& stamp, bool withSeconds) {
  const std::string hourMinute = twoDigits(stamp.hour) + ":" + twoDigits(stamp.minute);
  return withSeconds ? hourMinute + ":" + twoDigits(stamp.second) : hourMinute;
}

std::string hexDigits(std::uint32_t value, int digits, bool upperCase) {
  char text[16];
  std::snprintf(text, sizeof text, upperCase ? "%0*X" : "%0*x", digits,
                static_cast<unsigned>(value));
  return text;
}

ListingTotals totalsOf(std::span<const ListedMember> members) {
  ListingTotals totals;
  for (const ListedMember& member : members) {
    totals.size += member.size;
    totals.packedSize += member.packedSize;
  }
  return totals;
}

}  // namespace dosarc
