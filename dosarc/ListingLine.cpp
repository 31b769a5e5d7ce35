/*
 * Builds the pieces of a DOS-style listing line. ListingLine places text at 1-based columns,
 * padding with blanks and overwriting what is already there, so a too-wide field never shifts the
 * fields after it. The free functions turn names, dates, times, percentages and CRCs into strings
 * for those columns, and every date or time part goes through twoDigits, so odd stamp values still
 * give two characters. totalsOf sums the declared sizes that a count line shows.
 */
#include "ListingLine.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace dosarc {

ListingLine& ListingLine::at(std::size_t column, std::string_view text) {
  // Columns count from 1, so `column` must be at least 1 for `start` to be a valid index.
  const std::size_t start = column - 1;
  // The line grows with blanks only when the text runs past its end; replace then overwrites
  // exactly text.size() characters. For example, at(5, "AB") on "XYZ" gives "XYZ AB".
  if (text_.size() < start + text.size()) {
    text_.resize(start + text.size(), ' ');
  }
  text_.replace(start, text.size(), text);
  return *this;
}

ListingLine& ListingLine::endingAt(std::size_t lastColumn, std::string_view text) {
  // For example, endingAt(10, "1234") starts in column 7 and fills columns 7 to 10. A text of 10
  // or more characters starts in column 1 and may run past lastColumn.
  const std::size_t column = text.size() >= lastColumn ? 1 : lastColumn - text.size() + 1;
  return at(column, text);
}

std::string listedName(std::string_view name, std::size_t width) {
  // The name is cut before replacing. Bytes below 0x20 and DEL become '?', so an embedded "\r\n"
  // cannot start a new listing line; bytes above 0x7F are kept.
  std::string shown(name.substr(0, width));
  std::replace_if(
      shown.begin(), shown.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
  return shown;
}

std::string padLeft(std::string_view text, std::size_t width) {
  // A text already `width` or wider comes back whole, not cut.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

std::string twoDigits(int value) {
  // The second modulo brings negative values into 0..99: -3 % 100 is -3, plus 100 is 97. A year of
  // 2005 gives "05".
  const int wrapped = ((value % 100) + 100) % 100;
  return {static_cast<char>('0' + wrapped / 10), static_cast<char>('0' + wrapped % 10)};
}

std::string yearFirstDate(const DosStamp& stamp) {
  return twoDigits(stamp.year) + "-" + twoDigits(stamp.month) + "-" + twoDigits(stamp.day);
}

std::string monthFirstDate(const DosStamp& stamp, bool fullYear) {
  // The full year is not padded or cut, so only four-digit years fill SQZ's ten-character field
  // exactly.
  const std::string year = fullYear ? std::to_string(stamp.year) : twoDigits(stamp.year);
  return twoDigits(stamp.month) + "-" + twoDigits(stamp.day) + "-" + year;
}

std::string namedMonthDate(const DosStamp& stamp) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string month = stamp.month >= 1 && stamp.month <= 12
                                ? kMonths[static_cast<std::size_t>(stamp.month - 1)]
                                : "???";
  std::string day = twoDigits(stamp.day);
  // Day 5 becomes "05" and then " 5"; day 0 becomes " 0" the same way.
  if (day[0] == '0') {
    day[0] = ' ';
  }
  return day + " " + month + " " + twoDigits(stamp.year);
}

std::string timeOfDay(const DosStamp& stamp, bool withSeconds) {
  const std::string hourMinute = twoDigits(stamp.hour) + ":" + twoDigits(stamp.minute);
  return withSeconds ? hourMinute + ":" + twoDigits(stamp.second) : hourMinute;
}

std::string savingPercent(std::uint64_t size, std::uint64_t packed) {
  // The result is truncated: size 1000 with packed 350 gives 650 * 100 / 1000 = 65. A size of 0,
  // or packed at least size, gives 0.
  const std::uint64_t percent = size == 0 || packed >= size ? 0 : (size - packed) * 100 / size;
  return std::to_string(percent) + "%";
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
    // The sums are unsigned, so forged sizes wrap instead of failing.
    totals.size += member.size;
    totals.packedSize += member.packedSize;
  }
  return totals;
}

}  // namespace dosarc
