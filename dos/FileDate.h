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
// errorCode to the DOS open error and leaves date and time as they were; raises nothing.
void GETFILDT(FileSystem& fs, std::string_view name, std::string& date, std::string& time,
              int& errorCode);

// Stamps a file with a "mm-dd-yy" date and "hh:mm:ss" time, read by position. Years 80 to 99 are
// 1980 to 1999 and 00 to 79 are 2000 to 2079, so that whatever GETFILDT returns comes back.
void SETFILDT(FileSystem& fs, std::string_view name, const std::string& date,
              const std::string& time, int& errorCode);

// The texts of a packed stamp, and the stamp of two texts.
std::string dateText(std::uint16_t packedDate);
std::string timeText(std::uint16_t packedTime);
DosStamp packStamp(const std::string& date, const std::string& time);

}  // namespace quillet::dos
