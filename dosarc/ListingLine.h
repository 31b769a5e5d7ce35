#pragma once

// Building blocks of the DOS-style listings: fixed columns, DOS line ends, and the facts about a
// member that a listing shows.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "DosStamp.h"

namespace dosarc {

// One member as a listing shows it, whatever kind of archive it came from.
struct ListedMember {
  std::string name;  // as stored, directory included
  std::uint64_t size = 0;
  std::uint64_t packedSize = 0;
  std::string method;
  std::uint32_t crc = 0;
  DosStamp stamp;
  bool encrypted = false;
  friend bool operator==(const ListedMember&, const ListedMember&) = default;
};

// A line of fixed columns, counted from 1 as on a DOS screen. Fields are placed left to right;
// a field that is too wide for its place overwrites rather than shifts the ones after it, so the
// columns the listing readers rely on never move.
class ListingLine {
 public:
  // Places `text` so that it starts in `column`.
  ListingLine& at(std::size_t column, std::string_view text);

  // Places `text` so that it ends in `lastColumn`; a longer text starts in column 1.
  ListingLine& endingAt(std::size_t lastColumn, std::string_view text);

  // The line with its DOS line end.
  std::string str() const { return text_ + "\r\n"; }

 private:
  std::string text_;
};

// A member name cut to `width` characters, with control characters (which would break the
// listing into extra lines) shown as '?'.
std::string listedName(std::string_view name, std::size_t width);

// `text` with blanks in front up to `width` characters. A count line places its count last, so
// padded, to be sure that nothing else shows in the count's columns, whatever the totals are.
std::string padLeft(std::string_view text, std::size_t width);

// Two decimal digits, with a leading zero.
std::string twoDigits(int value);

// "yy-mm-dd", the date order of ARJ and LHA.
std::string yearFirstDate(const DosStamp& stamp);

// "mm-dd-yy", the date order of PKUNZIP and PAK, or "mm-dd-yyyy" with the full year, as SQZ
// shows it.
std::string monthFirstDate(const DosStamp& stamp, bool fullYear);

// "dd Mmm yy" with the month's name, as ARC and ZOO show it: a day below 10 gets a blank, not a
// zero, in front.
std::string namedMonthDate(const DosStamp& stamp);

// "hh:mm", or "hh:mm:ss" with seconds.
std::string timeOfDay(const DosStamp& stamp, bool withSeconds);

// How much smaller packing made the member, as PKUNZIP and ZOO show it ("65%"); never negative.
std::string savingPercent(std::uint64_t size, std::uint64_t packed);

// `value` in `digits` hexadecimal digits, upper or lower case.
std::string hexDigits(std::uint32_t value, int digits, bool upperCase);

struct ListingTotals {
  std::uint64_t size = 0;
  std::uint64_t packedSize = 0;
};

ListingTotals totalsOf(std::span<const ListedMember> members);

}  // namespace dosarc
