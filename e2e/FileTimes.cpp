/*
 * Converts between "YYYY-MM-DD HH:MM:SS" strings and file modification times, read and set as UTC
 * without following a final symlink. It also cuts such strings into the DOS "mm-dd-yy" date and a
 * day-plus-time form.
 */
#include "e2e/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <stdexcept>

namespace quillet::e2e {

namespace {

std::time_t secondsOf(const std::string& time) {
  std::tm fields{};
  if (::strptime(time.c_str(), "%Y-%m-%d %H:%M:%S", &fields) == nullptr) {
    throw std::invalid_argument("not a yyyy-mm-dd hh:mm:ss time: " + time);
  }
  // timegm reads the fields as UTC, so the result does not depend on the local time zone.
  return ::timegm(&fields);
}

}  // namespace

void setFileTime(const std::string& hostPath, const std::string& time) {
  const std::time_t seconds = secondsOf(time);
  // Sets the access and modification times to the same second.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  if (::utimensat(AT_FDCWD, hostPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    throw std::runtime_error("cannot date " + hostPath);
  }
}

std::string fileTime(const std::string& hostPath) {
  struct stat info {};
  if (::lstat(hostPath.c_str(), &info) != 0) {
    // A missing file yields an empty string rather than an error.
    return {};
  }
  std::tm fields{};
  ::gmtime_r(&info.st_mtime, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
  return text;
}

std::string dosDate(const std::string& time) {
  // Example: "1995-05-06 07:08:10" gives "05-06-95".
  return time.substr(5, 2) + "-" + time.substr(8, 2) + "-" + time.substr(2, 2);
}

std::string withTimeOfDay(const std::string& day, const std::string& timeOfDay) {
  // Takes the last eight characters of timeOfDay, so any prefix before "07:08:10" is dropped.
  return day.substr(0, 10) + " " + timeOfDay.substr(timeOfDay.size() - 8);
}

}  // namespace quillet::e2e
