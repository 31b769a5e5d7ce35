#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "state/DebugTrace.h"
#include "state/RunLog.h"
#include "state/RunOptions.h"
#include "state/RunSettings.h"
#include "state/Stage.h"

namespace quillet {

// The run-wide values: the options, the three directories, the stage, the current file name, the
// run log and the debug trace, with the platform they run on. One per run, passed by reference.
class RunContext {
 public:
  explicit RunContext(Platform& machine) : platform(machine) {}

  Platform& platform;
  RunOptions options;
  RunSettings settings;
  std::string rawCommandLine;        // upper case, leading blanks removed
  std::string startDirectory;        // as CURPATH gives it, final NUL included
  std::string homeDirectory;         // ends with a backslash; empty until found
  std::string workDirectory;         // workDrive + "QUILLET\"; empty until set up
  Stage stage = Stage::kNotStarted;  // shown by the internal-error report
  DebugTrace trace;
  RunLog log;
  std::unique_ptr<PathLock> workDirectoryLock;  // held from the set-up to the end of the clean-up
  // The run log's lines reached the home log: a clean-up tried once more does not copy them again.
  bool runLogMerged = false;

  FileSystem& fs() { return platform.fs; }
  Screen& screen() { return platform.screen; }
  void traceLine(std::string_view text) { trace.line(text); }
  // A run-log line, unless "/NL" turned the log off (then the log is never opened).
  void logLine(std::string_view text) { log.line(text); }
  void logStamped(std::string_view text) { log.stampedLine(platform.clock.now(), text); }

  // The file the error trap names. A step names the file it works on before it touches it, with
  // the helpers of CurrentFile.h or, for an operation on a file already open, with nameFile.
  const std::string& currentFile() const { return currentFile_; }
  void nameFile(std::string_view path) { currentFile_ = path; }

 private:
  std::string currentFile_;
};

}  // namespace quillet
