/*
 * Maps a DOS error number and a file name to the screen line and the QUILLET.ERR line of an error
 * report. Each known number has one fixed wording, and any other number gets a generic
 * program-error line.
 */
#include "diag/ErrorLines.h"

#include "dos/Numbers.h"
#include "platform/DosError.h"

namespace quillet {

namespace {

// Both lines are identical. Only the already-open case differs: its file line lacks the
// exclamation mark.
ErrorLines same(std::string line) {
  return {line, line};
}

}  // namespace

ErrorLines errorLinesFor(int errorNumber, const std::string& fileName) {
  namespace e = dos_error;
  switch (errorNumber) {
    case e::kBadFileNameOrNumber:
      return same(fileName + " --- Bad file name or number!");
    case e::kFileNotFound:
      return same(fileName + " --- not found!");
    case e::kBadFileMode:
      return same(fileName + " --- Bad file mode!");
    case e::kFileAlreadyOpen:
      return {fileName + " --- Already open!", fileName + " --- Already open"};
    case e::kFileAlreadyExists:
      return same(fileName + " --- Already exists!");
    case e::kDiskFull:
      return same(fileName + " --- Disk Full!");
    case e::kInputPastEnd:
      return same("Input past end reading file " + fileName);
    case e::kBadFileName:
      return same(fileName + " --- Bad file name!; Err 64");
    case e::kDiskNotReady:
      return same(fileName + " --- Disk not ready!");
    case e::kDiskMediaError:
      return same(fileName + " --- Disk Media error!");
    case e::kRenameAcrossDisks:
      return same("Cannot rename " + fileName + " to another drive!");
    case e::kPathFileAccessError:
      return same(fileName + " --- Path/File access error!");
    case e::kPathNotFound:
      return same(fileName + " --- Path not found!");
    default:
      // Any unlisted number, such as 6, 67 or -3, lands here, and dos::printedNumber supplies its
      // printed form. The test expects " 6 " and "-3 ".
      return same("Program error = " + dos::printedNumber(errorNumber));
  }
}

}  // namespace quillet
