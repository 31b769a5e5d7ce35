#include "run/CleanUp.h"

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

std::vector<std::string> readAllLines(DosFile& file) {
  std::vector<std::string> lines;
  dos::TextReader reader(file);
  while (!reader.atEnd()) {
    lines.push_back(reader.readLine());
  }
  return lines;
}

// The home log only grows: the work log's lines go to its end, in order. They are all read before
// any is written: a home directory named without a drive ("\QUILLET" on the PATH) names the work
// directory once the work drive is current, and the log would be copied onto itself without end.
void mergeRunLog(RunContext& run) {
  const std::string workLog = run.workDirectory + kLogName;
  if (!dos::EXISTS(run.fs(), workLog, attr::kAnyFile)) {
    return;
  }
  auto homeLog = openNamed(run, run.homeDirectory + kLogName, OpenMode::kAppend);
  auto source = openNamed(run, workLog, OpenMode::kInput);
  const std::vector<std::string> lines = readAllLines(*source);
  for (const auto& line : lines) {
    dos::writeLine(*homeLog, line);
  }
  source->close();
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
  mergeRunLog(run);
  deleteWorkFiles(run);
  leaveWorkDirectory(run);
}

}  // namespace quillet
