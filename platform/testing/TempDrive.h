#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/HostFileSystem.h"

namespace quillet::testing {

// A temporary host directory, removed with the object.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Temporary drives for tests: C: (and D: when asked) mapped to fresh host directories, with a
// HostFileSystem whose current directory is the root of C:.
class TempDrive {
 public:
  explicit TempDrive(bool withDriveD = false);

  HostFileSystem& fs() { return *fs_; }
  const DriveMap& drives() const { return fs_->drives(); }
  // The host path of a path below drive C: ("UPLOAD/TEST.ZIP"), or of another drive's root.
  std::string host(const std::string& relative = {}, char drive = 'C') const;

  // Writes a host file below a drive, making its directories; returns its host path.
  std::string put(const std::string& relative, const std::string& bytes, char drive = 'C');
  void makeDirectory(const std::string& relative, char drive = 'C');
  // The bytes of a host file below a drive, or an empty text when it does not exist.
  std::string read(const std::string& relative, char drive = 'C') const;
  bool exists(const std::string& relative, char drive = 'C') const;

 private:
  TempDirectory c_;
  TempDirectory d_;
  bool withD_;
  std::unique_ptr<HostFileSystem> fs_;
};

// The host time of a local date and time.
HostTime hostTimeOf(const LocalTime& date, std::int64_t nanoseconds = 0);

// Reads and writes whole host files.
std::string readHostFile(const std::string& path);
void writeHostFile(const std::string& path, std::string_view bytes);

}  // namespace quillet::testing
