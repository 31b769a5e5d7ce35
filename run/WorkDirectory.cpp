#include "run/WorkDirectory.h"

#include <chrono>
#include <memory>
#include <string>

#include "dos/Exists.h"
#include "platform/DosError.h"
#include "platform/Keyboard.h"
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

// How often a waiting run tries the lock again, and looks for ESC.
constexpr std::chrono::milliseconds kLockPoll{100};

// QUILLET in the root of the current drive, made when nothing of that name is there. Another run
// may make it between our look and our making, or remove it at its end while we wait for it: it
// is made again before each try, and one that another run made first is no failure.
void makeWorkDirectory(RunContext& run, const std::string& bare) {
  if (dos::EXISTS(run.fs(), "QUILLET", attr::kDirectory)) {
    return;
  }
  run.nameFile(bare);
  try {
    run.fs().makeDirectory(bare);
  } catch (const DosError&) {
    if (!dos::EXISTS(run.fs(), "QUILLET", attr::kDirectory)) {
      throw;
    }
  }
}

// One run per work directory: another run that uses it is waited for, as long as the settings
// allow and the operator lets it; a wait that ends stops the program before it touches anything.
class WorkDirectoryWait {
 public:
  WorkDirectoryWait(RunContext& run, std::string workDirectory)
      : run_(run), workDirectory_(std::move(workDirectory)) {}

  // Called after each failed try: says once that the run waits, then pauses before the next.
  void beforeNextTry() {
    if (!announced_) {
      const std::string text = "Waiting for another Quillet run using " + workDirectory_ + " ...";
      run_.screen().writeLine(text);
      run_.traceLine(text);
      announced_ = true;
    }
    const auto key = run_.platform.keyboard.poll();
    if (key && *key == kEscapeKey) {
      refuseRun(run_.screen(), {"Process aborted by operator while waiting: nothing was done."},
                RunEnd::kAborted);
    }
    if (waited_ >= run_.settings.lockWait) {
      refuseRun(run_.screen(),
                {"Another Quillet run still uses " + workDirectory_ + " after " +
                 std::to_string(run_.settings.lockWait.count()) + " seconds: nothing was done."},
                RunEnd::kGaveUpWaiting,
                {"QUILLET_LOCK_WAIT sets how many seconds a run waits (600 when unset)."});
    }
    run_.platform.clock.pause(kLockPoll);
    waited_ += kLockPoll;
  }

 private:
  RunContext& run_;
  std::string workDirectory_;
  std::chrono::milliseconds waited_{0};
  bool announced_ = false;
};

std::unique_ptr<PathLock> lockWorkDirectory(RunContext& run, const std::string& bare,
                                            const std::string& workDirectory) {
  WorkDirectoryWait wait(run, workDirectory);
  for (;;) {
    makeWorkDirectory(run, bare);
    run.nameFile(bare);
    if (auto lock = run.fs().tryLock(bare)) {
      return lock;
    }
    wait.beforeNextTry();
  }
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
  run.workDirectoryLock = lockWorkDirectory(run, bare, workDirectory);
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
