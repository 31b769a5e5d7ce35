#include "run/PathCheck.h"

#include <string>

#include "dos/Exists.h"
#include "platform/DosPath.h"
#include "run/StopNow.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

bool archiveDirectoryExists(RunContext& run) {
  const std::string& directory = run.options.archiveDir;
  return !directory.empty() &&
         dos::EXISTS(run.fs(), directory.substr(0, directory.size() - 1), attr::kDirectory);
}

}  // namespace

void validatePaths(RunContext& run) {
  RunOptions& options = run.options;
  run.traceLine("Getting the path of the archive");
  options.archiveDir = directoryPart(options.archiveSpec);
  if (!archiveDirectoryExists(run)) {
    refuseRun(run.screen(), {"DOS Directory " + options.archiveDir + " doesn't exist!",
                             "Use full DOS path to archive(s) (i.e.  C:\\UPLOAD\\*.*)"});
  }
  run.traceLine("Getting the path of the DIR file");
  if (!dos::EXISTS(run.fs(), options.dirFile, attr::kAnyFile)) {
    refuseRun(run.screen(),
              {"PCBoard directory " + options.dirFile + " doesn't exist!",
               "Use the full DOS path to the DIR file (i.e.  C:\\PCB\\MAIN\\UPLOAD)"});
  }
}

}  // namespace quillet
