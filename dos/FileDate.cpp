/*
 * Reads and sets DOS file stamps as MM-DD-YY date and HH:MM:SS time texts, packing and unpacking
 * the DOS date and time words. GETFILDT and SETFILDT report failures as open error codes instead
 * of throwing. keepFileDate saves both the texts and the exact time, so that restoreFileDate can
 * put back stamps the two-digit text cannot express.
 */
#include "dos/FileDate.h"

#include "dos/Numbers.h"
#include "platform/DosError.h"

namespace quillet::dos {

namespace {

// File-not-found and path errors keep their own codes; every other DOS error reads as access
// denied.
int openErrorCode(const DosError& error) {
  switch (error.number()) {
    case dos_error::kFileNotFound:
      return kOpenFileNotFound;
    case dos_error::kPathNotFound:
    case dos_error::kBadFileName:
      return kOpenPathNotFound;
    default:
      return kOpenAccessDenied;
  }
}

// The whole number a piece of a date or time text holds; 0 when it holds none.
unsigned pieceValue(std::string_view piece) {
  const long value = roundHalfEven(numericValue(piece));
  return static_cast<unsigned>(value);
}

std::string_view piece(const std::string& text, std::size_t at) {
  return at < text.size() ? std::string_view(text).substr(at, 2) : std::string_view();
}

std::string_view lastTwo(const std::string& text) {
  return text.size() < 2 ? std::string_view(text) : std::string_view(text).substr(text.size() - 2);
}

constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2107;
// SETFILDT reads two-digit years as 1980 to 2079.
constexpr int kLastYearOfTwoDigits = 2079;

// The year's last two digits in place of those of the date text.
std::string withYear(const std::string& date, int year) {
  // ((year % 100) + 100) % 100 stays within 0 to 99 even for a negative year; 2107 gives "07".
  return date.substr(0, 6) + twoDigits(((year % 100) + 100) % 100);
}

// Whether the packed date's year may stand for a year DOS cannot stamp, pinned to an end.
bool mayBePinned(std::uint16_t packedDate) {
  const int year = packedDate / 512 + kFirstDosYear;
  return year == kFirstDosYear || year == kLastDosYear;
}

}  // namespace

std::string dateText(std::uint16_t packedDate) {
  // Bits 9 to 15 hold the years since 1980, bits 5 to 8 the month and bits 0 to 4 the day; 1993
  // prints as "93" through substr(2).
  const int year = packedDate / 512 + 1980;
  const int month = (packedDate & 511) / 32;
  const int day = packedDate & 31;
  return twoDigits(month) + "-" + twoDigits(day) + "-" + std::to_string(year).substr(2);
}

std::string timeText(std::uint16_t packedTime) {
  // Seconds are stored in two-second steps: 17 in the low five bits reads as 34.
  const int hour = (packedTime / 2048) & 31;
  const int minute = (packedTime / 32) & 63;
  const int second = (packedTime & 31) * 2;
  return twoDigits(hour) + ":" + twoDigits(minute) + ":" + twoDigits(second);
}

DosStamp packStamp(const std::string& date, const std::string& time) {
  const unsigned month = pieceValue(piece(date, 0));
  const unsigned day = pieceValue(piece(date, 3));
  const unsigned year = pieceValue(lastTwo(date));
  const unsigned hour = pieceValue(piece(time, 0));
  const unsigned minute = pieceValue(piece(time, 3));
  const unsigned second = pieceValue(lastTwo(time));
  // Two-digit years 80 to 99 are 1980 to 1999 and 00 to 79 are 2000 to 2079: "03-04-93" packs to
  // 13*512 + 3*32 + 4 = 6756. An odd second is halved downward.
  const unsigned yearsSince1980 = year >= 80 ? year - 80 : year + 20;
  return DosStamp{static_cast<std::uint16_t>(yearsSince1980 * 512 + month * 32 + day),
                  static_cast<std::uint16_t>(hour * 2048 + minute * 32 + second / 2)};
}

void GETFILDT(FileSystem& fs, std::string_view name, std::string& date, std::string& time,
              int& errorCode) {
  errorCode = 0;
  try {
    const DosStamp stamp = fs.fileStamp(name);
    std::string text = dateText(stamp.date);
    // Only a year at either end of the field can hide the true one, so fileTime is asked only in
    // that case.
    if (mayBePinned(stamp.date)) {
      text = withYear(text, fs.fileTime(name).localYear);
    }
    date = text;
    time = timeText(stamp.time);
  } catch (const DosError& error) {
    errorCode = openErrorCode(error);
  }
}

void SETFILDT(FileSystem& fs, std::string_view name, const std::string& date,
              const std::string& time, int& errorCode) {
  errorCode = 0;
  try {
    fs.setFileStamp(name, packStamp(date, time));
  } catch (const DosError& error) {
    errorCode = openErrorCode(error);
  }
}

// An error from GETFILDT stops here, so kept.exact is fetched only after the texts were read.
void keepFileDate(FileSystem& fs, std::string_view name, KeptFileDate& kept, int& errorCode) {
  GETFILDT(fs, name, kept.date, kept.time, errorCode);
  if (errorCode != 0) {
    return;
  }
  try {
    kept.exact = fs.fileTime(name);
  } catch (const DosError& error) {
    errorCode = openErrorCode(error);
  }
}

void restoreFileDate(FileSystem& fs, std::string_view name, const KeptFileDate& kept,
                     int& errorCode) {
  const int year = kept.exact.localYear;
  // Inside 1980 to 2079 the texts round-trip through SETFILDT. Outside that range the exact time
  // is set directly, because the two-digit text would be read back into the wrong century.
  if (year >= kFirstDosYear && year <= kLastYearOfTwoDigits) {
    SETFILDT(fs, name, kept.date, kept.time, errorCode);
    return;
  }
  errorCode = 0;
  try {
    fs.setFileTime(name, kept.exact);
  } catch (const DosError& error) {
    errorCode = openErrorCode(error);
  }
}

}  // namespace quillet::dos
