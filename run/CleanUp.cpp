#include "run/CleanUp.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "dos/Exists.h"
#include "dos/TextLines.h"
#include "run/DriveChange.h"
#include "run/WorkDirectory.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

constexpr const char* kLogName = "QUILLET.LOG";

bool workDirectoryExists(RunContext& run) {
  if (run.workDirectory.empty()) {
    return false;
  }
  const std::string bare = run.workDirectory.substr(0, run.workDirectory.size() - 1);
  return dos::EXISTS(run.fs(), bare, attr::kDirectory);
}

// The work log's lines, each ended by CR LF, as one text.
std::string workLogText(DosFile& file) {
  std::string text;
  dos::TextReader reader(file);
  while (!reader.atEnd()) {
    text += reader.readLine();
    text += "\r\n";
  }
  return text;
}

// Another run that ends at the same moment appends its lines too: each run appends under the home
// log's lock, in one write, so that the lines of a run stay whole and together. A Quillet run holds
// that lock for one write; a holder that keeps it longer is something else, and the lines go in
// without the lock rather than not at all (one write that appends does not mix with another).
std::unique_ptr<PathLock> lockHomeLog(RunContext& run, const std::string& path) {
  constexpr std::chrono::milliseconds kPoll{10};
  constexpr std::chrono::milliseconds kLongestWait{10000};
  for (std::chrono::milliseconds waited{0}; waited < kLongestWait; waited += kPoll) {
    if (!existsNamed(run, path)) {
      openNamed(run, path, OpenMode::kAppend)->close();
    }
    run.nameFile(path);
    if (auto lock = run.fs().tryLock(path)) {
      return lock;
    }
    run.platform.clock.pause(kPoll);
  }
  return nullptr;
}

// The home log only grows: the work log's lines go to its end, in order. They are all read before
// any is written: a home directory named without a drive ("\QUILLET" on the PATH) names the work
// directory once the work drive is current, and the log would be copied onto itself without end.
void mergeRunLog(RunContext& run) {
  const std::string workLog = run.workDirectory + kLogName;
  if (!dos::EXISTS(run.fs(), workLog, attr::kAnyFile)) {
    return;
  }
  auto source = openNamed(run, workLog, OpenMode::kInput);
  const std::string lines = workLogText(*source);
  source->close();
  const std::string homeLogPath = run.homeDirectory + kLogName;
  const auto lock = lockHomeLog(run, homeLogPath);
  auto homeLog = openNamed(run, homeLogPath, OpenMode::kAppend);
  homeLog->write(lines);
  homeLog->close();
}

void leaveWorkDirectory(RunContext& run) {
  run.fs().changeDirectory("..");
  run.nameFile(run.workDirectory);
  run.fs().removeDirectory("QUILLET");
  ChangeDrive(run, run.startDirectory.front());
  if (run.startDirectory.find("QUILLET") == std::string::npos) {
    run.fs().changeDirectory(dos::withoutNul(run.startDirectory));
  }
}

}  // namespace

void CleanUp(RunContext& run) {
  run.traceLine("Cleaning up the work directory");
  if (run.rawCommandLine.size() <= 1) {
    return;
  }
  // Closed also after an error report: lines still buffered must reach the home log.
  run.log.close();
  if (!workDirectoryExists(run)) {
    return;
  }
  if (!run.runLogMerged) {
    mergeRunLog(run);
    run.runLogMerged = true;
  }
  deleteWorkFiles(run);
  leaveWorkDirectory(run);
  // Let go only now: a run waiting for the work directory finds it gone, and makes it anew.
  run.workDirectoryLock.reset();
}

}  // namespace quillet
