#pragma once

#include <string>
#include <vector>

#include "platform/testing/ChildProcess.h"
#include "platform/testing/TempDrive.h"

namespace quillet::e2e {

using testing::ProgramOutcome;

// A sample BBS on a fresh temporary directory mapped as drive C:. C:\BBS is the home directory
// (QUILLET.EXE there is a link to the program built with these tests); C:\UPLOAD and C:\PCB are
// where uploads and DIR files go. Paths below are relative to the drive's root, with "/".
class Bbs {
 public:
  Bbs();

  std::string host(const std::string& relative = {}) const;
  void put(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;

  // Every file and directory below the root, directories ending in "/", sorted.
  std::vector<std::string> tree() const;

  // Runs QUILLET.EXE from C:\BBS, as a sysop types it at the DOS prompt; standard output is a
  // file, so the screen comes out plain.
  ProgramOutcome quillet(const std::vector<std::string>& arguments) const;

  // The same run with more: environment variables, further drives, keys typed ahead.
  struct RunWith {
    std::vector<std::string> environment;  // "NAME=value", added to the tool environment
    std::string moreDrives;                // added to QUILLET_DRIVES: ";D=/host/dir"
    std::string input;
  };
  ProgramOutcome quillet(const std::vector<std::string>& arguments, const RunWith& with) const;
  // How such a run starts, for tests that start it themselves.
  testing::ProgramStart quilletStart(const std::vector<std::string>& arguments,
                                     const RunWith& with) const;

 private:
  testing::TempDirectory root_;
};

// Runs the quillet built with these tests by its host path, as a Linux user types `quillet ARGS...`
// in a shell: no drive map (drive C: is the host root) and no QUILLET.EXE on the PATH.
ProgramOutcome runQuilletFromShell(const std::vector<std::string>& arguments,
                                   const std::string& directory);

// The host path of the quillet built with these tests.
std::string quilletExecutable();

// The arguments of a command tail: split at blanks, except inside single quotes (a /FMT:
// template may hold runs of blanks).
std::vector<std::string> splitCommandTail(const std::string& tail);

}  // namespace quillet::e2e
