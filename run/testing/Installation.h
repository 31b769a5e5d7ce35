#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/Program.h"
#include "state/testing/TestRun.h"

namespace quillet::testing {

// Quillet installed on temporary drives: QUILLET.EXE in C:\BIN on the PATH, an empty upload
// directory C:\UPLOAD and an empty DIR file C:\PCB\UPLOAD.DIR. Each start is a fresh run on the
// same drives, screen, keys and clock.
struct Installation : TestRun {
  explicit Installation(bool withDriveD = false) : TestRun(withDriveD) {
    drive.put("BIN/QUILLET.EXE", "MZ");
    drive.put("PCB/UPLOAD.DIR", "");
    drive.makeDirectory("UPLOAD");
  }

  // Runs the whole program with a command tail, on another file system when given one.
  int start(const std::string& tail, FileSystem* fs = nullptr) {
    environment = FakeEnvironment(tail, environmentStrings);
    last.reset();
    lastPlatform.emplace(Platform{fs != nullptr ? *fs : drive.fs(), screen,
                                  keys != nullptr ? *keys : keyboard, clock, environment,
                                  recorder});
    last.emplace(*lastPlatform);
    last->settings = settings;
    return runQuillet(*last);
  }

  std::string homeLog() const { return drive.read("BIN/QUILLET.LOG"); }
  std::string errorReport() const { return drive.read("BIN/QUILLET.ERR"); }
  bool workDirectoryLeft(char driveLetter = 'C') const {
    return drive.exists("QUILLET", driveLetter);
  }

  std::vector<std::string> environmentStrings = {"PATH=C:\\BIN"};
  Keyboard* keys = nullptr;  // instead of the scripted keyboard when set
  RunSettings settings;      // each run's settings
  std::optional<Platform> lastPlatform;
  std::optional<RunContext> last;  // the last run's values, for checks
};

// Bytes that ARCTYPE takes for each kind (longer than ten bytes, no other signature).
inline std::string zipBytes() {
  return std::string("PK\x03\x04", 4) + "--zip-body--";
}
inline std::string arcBytes() {
  return std::string("\x1a\x08", 2) + "arc-body-----";
}
inline std::string unknownBytes() {
  return "plain text, no archive";
}

}  // namespace quillet::testing
