#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace quillet::dos {

// DOS open error codes, as GETFILDT and SETFILDT report them.
constexpr int kOpenFileNotFound = 2;
constexpr int kOpenPathNotFound = 3;
constexpr int kOpenAccessDenied = 5;

// Reads a file's modification date and time as "mm-dd-yy" and "hh:mm:ss". On failure, sets
// errorCode to the DOS open error and leaves date and time as they were; raises nothing. A host
// file dated before 1980 or after 2107, which DOS cannot stamp, shows its own year's last two
// digits.
void GETFILDT(FileSystem& fs, std::string_view name, std::string& date, std::string& time,
              int& errorCode);

// Stamps a file with a "mm-dd-yy" date and "hh:mm:ss" time, read by position. Years 80 to 99 are
// 1980 to 1999 and 00 to 79 are 2000 to 2079, so that whatever GETFILDT returns comes back.
void SETFILDT(FileSystem& fs, std::string_view name, const std::string& date,
              const std::string& time, int& errorCode);

// A file's date kept while the file is rewritten: the texts GETFILDT reads and the exact time.
struct KeptFileDate {
  std::string date;
  std::string time;
  HostTime exact;
};

// GETFILDT, keeping the exact time as well; errorCode as GETFILDT sets it.
void keepFileDate(FileSystem& fs, std::string_view name, KeptFileDate& kept, int& errorCode);

// Puts a kept date back on the file: with SETFILDT, in its two-second steps, when SETFILDT reads
// the text as the year it was (1980 to 2079); otherwise exactly as it was kept, since the text
// would give another year. errorCode as SETFILDT sets it.
void restoreFileDate(FileSystem& fs, std::string_view name, const KeptFileDate& kept,
                     int& errorCode);

// The texts of a packed stamp, and the stamp of two texts.
std::string dateText(std::uint16_t packedDate);
std::string timeText(std::uint16_t packedTime);
DosStamp packStamp(const std::string& date, const std::string& time);

}  // namespace quillet::dos
