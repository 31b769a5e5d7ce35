#pragma once

#include <stdexcept>
#include <string>

namespace quillet {

// Run-time error numbers as the user sees them in the error report.
namespace dos_error {
constexpr int kOverflow = 6;
constexpr int kBadFileNameOrNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMediaError = 72;
constexpr int kRenameAcrossDisks = 74;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace dos_error

// The program's run-time error: raised by every failing file operation of the platform and
// caught by the error trap, which reports it by its number.
class DosError : public std::runtime_error {
 public:
  explicit DosError(int number, const std::string& detail = {})
      : std::runtime_error(detail.empty() ? "DOS error " + std::to_string(number) : detail),
        number_(number) {}

  int number() const { return number_; }

 private:
  int number_;
};

// Maps a host errno value to the run-time error number DOS would have raised.
int dosErrorFromErrno(int error);

}  // namespace quillet
