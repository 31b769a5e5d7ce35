/*
 * Converts between DosStamp fields, packed DOS date and time words, and time_t. Packed fields hold
 * the year as an offset from 1980, then the month, day, hour, minute and halved seconds. Unix
 * times are broken down and rebuilt in local time. dosFieldsFromUnix clamps years to the range
 * that the DOS words can hold.
 */
#include "DosStamp.h"

namespace dosarc {
namespace {

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2107;

std::tm localFields(std::time_t time) {
  std::tm fields{};
  // If localtime_r fails, the fields fall back to midnight on 1 January 1980.
  if (localtime_r(&time, &fields) == nullptr) {
    fields = std::tm{};
    fields.tm_year = kFirstDosYear - 1900;
    fields.tm_mday = 1;
  }
  return fields;
}

}  // namespace

DosStamp stampFromDos(DosFields fields) {
  DosStamp stamp;
  // For example, date 0x5AB0 gives year 1980 + 45 = 2025, month 5 and day 16.
  stamp.year = kFirstDosYear + (fields.date >> 9);
  stamp.month = (fields.date >> 5) & 0x0F;
  stamp.day = fields.date & 0x1F;
  stamp.hour = fields.time >> 11;
  stamp.minute = (fields.time >> 5) & 0x3F;
  // Seconds are stored in two-second units, so only even seconds come out.
  stamp.second = (fields.time & 0x1F) * 2;
  return stamp;
}

DosStamp stampFromUnix(std::time_t time) {
  const std::tm fields = localFields(time);
  DosStamp stamp;
  stamp.year = fields.tm_year + 1900;
  stamp.month = fields.tm_mon + 1;
  stamp.day = fields.tm_mday;
  stamp.hour = fields.tm_hour;
  stamp.minute = fields.tm_min;
  stamp.second = fields.tm_sec;
  return stamp;
}

std::time_t unixFromStamp(const DosStamp& stamp) {
  std::tm fields{};
  fields.tm_year = stamp.year - 1900;
  fields.tm_mon = stamp.month - 1;
  fields.tm_mday = stamp.day;
  fields.tm_hour = stamp.hour;
  fields.tm_min = stamp.minute;
  fields.tm_sec = stamp.second;
  fields.tm_isdst = -1;
  const std::time_t time = std::mktime(&fields);
  // A failed mktime yields 0 instead of -1.
  return time == static_cast<std::time_t>(-1) ? 0 : time;
}

DosFields dosFieldsFromUnix(std::time_t time) {
  DosStamp stamp = stampFromUnix(time);
  // Times outside 1980 to 2107 are clamped: earlier ones to a default DosStamp, later ones to the
  // last even second of 2107.
  if (stamp.year < kFirstDosYear) {
    stamp = DosStamp{};
  } else if (stamp.year > kLastDosYear) {
    stamp = DosStamp{kLastDosYear, 12, 31, 23, 59, 58};
  }
  DosFields fields;
  fields.date = static_cast<std::uint16_t>(((stamp.year - kFirstDosYear) << 9) |
                                           (stamp.month << 5) | stamp.day);
  fields.time =
      static_cast<std::uint16_t>((stamp.hour << 11) | (stamp.minute << 5) | (stamp.second / 2));
  return fields;
}

}  // namespace dosarc
