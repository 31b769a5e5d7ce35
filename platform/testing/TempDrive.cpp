/*
 * Makes fresh host directories that stand for drives C: and D:, maps them into a HostFileSystem,
 * and offers helpers that place, read and test host files by a drive-relative path; each
 * TempDirectory removes its directory, with everything in it, when destroyed. Whole-file host
 * reads and writes and a conversion from a local date to host time complete the helpers.
 */
#include "platform/testing/TempDrive.h"

#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillet::testing {

namespace fs = std::filesystem;

TempDirectory::TempDirectory() {
  // mkdtemp replaces the trailing XXXXXX in place, so the buffer holds the created name
  // afterwards.
  std::string pattern = (fs::temp_directory_path() / "quillet-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  // The path is kept in canonical form, with links resolved.
  path_ = fs::canonical(pattern).string();
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // Removal errors are ignored, so the destructor never throws.
  fs::remove_all(path_, ignored);
}

TempDrive::TempDrive(bool withDriveD) : withD_(withDriveD) {
  std::string map = "C=" + c_.path();
  if (withD_) {
    // The D: directory always exists; it enters the map only when asked for.
    map += ";D=" + d_.path();
  }
  fs_ = std::make_unique<HostFileSystem>(DriveMap::parse(map), c_.path());
}

std::string TempDrive::host(const std::string& relative, char drive) const {
  // Any letter but 'D' means C:.
  const std::string& root = drive == 'D' ? d_.path() : c_.path();
  return relative.empty() ? root : root + "/" + relative;
}

std::string TempDrive::put(const std::string& relative, const std::string& bytes, char drive) {
  const std::string path = host(relative, drive);
  fs::create_directories(fs::path(path).parent_path());
  writeHostFile(path, bytes);
  return path;
}

void TempDrive::makeDirectory(const std::string& relative, char drive) {
  fs::create_directories(host(relative, drive));
}

std::string TempDrive::read(const std::string& relative, char drive) const {
  return exists(relative, drive) ? readHostFile(host(relative, drive)) : std::string();
}

bool TempDrive::exists(const std::string& relative, char drive) const {
  return fs::exists(host(relative, drive));
}

std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeHostFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

HostTime hostTimeOf(const LocalTime& date, std::int64_t nanoseconds) {
  std::tm fields{};
  fields.tm_year = date.year - 1900;
  fields.tm_mon = date.month - 1;
  fields.tm_mday = date.day;
  fields.tm_hour = date.hour;
  fields.tm_min = date.minute;
  fields.tm_sec = date.second;
  // A value of -1 lets mktime decide whether daylight saving applies on that date.
  fields.tm_isdst = -1;
  return HostTime{std::mktime(&fields), nanoseconds, date.year};
}

}  // namespace quillet::testing
