#include "run/WorkDirectory.h"

#include <string>

#include "dos/Exists.h"
#include "platform/DosError.h"
#include "run/DriveChange.h"
#include "run/StopNow.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// The home directory is the PATH entry as written ("\\QUILLET", "C:\\BIN\\..\\QUILLET"), so the
// places are compared, not the texts. Called while the start directory is still current, as it was
// when the home was found. A work drive that does not exist holds nothing.
bool holdsTheProgram(RunContext& run, const std::string& workDirectory) {
  const std::string program = "QUILLET.EXE";
  try {
    return run.fs().hostPath(run.homeDirectory + program) ==
           run.fs().hostPath(workDirectory + program);
  } catch (const DosError&) {
    return false;
  }
}

void refuseHomeAsWorkDirectory(RunContext& run, const std::string& workDirectory) {
  if (!holdsTheProgram(run, workDirectory)) {
    return;
  }
  refuseRun(run.screen(),
            {"INVALID WORK DRIVE - " + workDirectory + " holds QUILLET.EXE and would be emptied!",
             "Keep QUILLET.EXE out of the work directory or choose another.  (i.e.  /WKD:)"});
}

}  // namespace

void setUpWorkDirectory(RunContext& run) {
  const RunOptions& options = run.options;
  const std::string workDirectory = options.workDrive + "QUILLET\\";
  refuseHomeAsWorkDirectory(run, workDirectory);
  if (options.workDriveGiven) {
    ChangeDrive(run, options.workDrive.front());
  }
  run.fs().changeDirectory("\\");
  const std::string bare = options.workDrive + "QUILLET";
  if (!dos::EXISTS(run.fs(), "QUILLET", attr::kDirectory)) {
    run.nameFile(bare);
    run.fs().makeDirectory(bare);
  }
  run.nameFile(bare);
  run.fs().changeDirectory(bare);
  run.workDirectory = workDirectory;
  if (options.workDriveGiven) {
    deleteWorkFiles(run);
  }
}

void deleteWorkFiles(RunContext& run) {
  for (const auto& name : run.fs().find(run.workDirectory + "*.*", attr::kAnyFile)) {
    removeNamed(run, run.workDirectory + name);
  }
}

}  // namespace quillet
