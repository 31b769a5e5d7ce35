#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "run/DebugTrace.h"
#include "run/RunLog.h"
#include "run/RunOptions.h"

namespace quillet {

// The run-wide values: the options, the three directories, the stage code, the current file name,
// the run log and the debug trace, with the platform they run on. One per run, passed by reference.
struct RunContext {
  explicit RunContext(Platform& machine) : platform(machine) {}

  Platform& platform;
  RunOptions options;
  std::string rawCommandLine;  // upper case, leading blanks removed
  std::string startDirectory;  // as CURPATH gives it, final NUL included
  std::string homeDirectory;   // ends with a backslash; empty until found
  std::string workDirectory;   // workDrive + "QUILLET\"; empty until set up
  int stage = 0;               // shown by the internal-error report
  std::string currentFile;     // the file the error trap names
  DebugTrace trace;
  RunLog log;

  FileSystem& fs() { return platform.fs; }
  Screen& screen() { return platform.screen; }
  void traceLine(std::string_view text) { trace.line(text); }
  // A run-log line, unless "/NL" turned the log off (then the log is never opened).
  void logLine(std::string_view text) { log.line(text); }
  void logStamped(std::string_view text) { log.stampedLine(platform.clock.now(), text); }
};

}  // namespace quillet
