#pragma once

// Member dates as DOS keeps them: local calendar fields with two-second resolution.

#include <cstdint>
#include <ctime>

namespace dosarc {

struct DosStamp {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

// The packed date and time words of DOS directory entries and archive headers.
struct DosFields {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
};

DosStamp stampFromDos(DosFields fields);

// Unix times (as ARJ and LHA archives made on Unix store them) shown as local time, as DOS would.
DosStamp stampFromUnix(std::time_t time);

std::time_t unixFromStamp(const DosStamp& stamp);

// DOS cannot represent dates before 1980 or after 2107: such times are pinned to the nearest end.
DosFields dosFieldsFromUnix(std::time_t time);

}  // namespace dosarc
