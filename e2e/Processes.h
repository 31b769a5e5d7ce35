#pragma once

#include <sys/types.h>

#include <string>

#include "platform/testing/ChildProcess.h"
#include "platform/testing/TempDrive.h"

namespace quillet::e2e {

using testing::RunningProgram;

// Kills (SIGKILL) the program and every process it started, its archiver server included (which
// runs in a process group of its own), as at one moment: all are stopped before any is killed, so
// that none goes on or starts another meanwhile.
void killWithEverythingItStarted(RunningProgram& program);

// Whether the process holds an flock on the file or directory at `hostPath` (as /proc/locks
// shows it).
bool holdsLock(pid_t pid, const std::string& hostPath);

// Waits (polling, at most `seconds`) until the program holds an flock on `hostPath`: true when it
// does, false when it ended or the time ran out first.
bool awaitLock(RunningProgram& program, const std::string& hostPath, double seconds);

// Takes an flock on `hostPath` without waiting and lets it go: false when another holds it.
bool lockIsFree(const std::string& hostPath);

// An flock this test process holds on a file or directory, as another run would.
class HeldLock {
 public:
  explicit HeldLock(const std::string& hostPath);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// A program run on a pseudo-terminal of the given size, as a sysop runs it by hand: what it
// wrote to the terminal, and its exit status.
testing::ProgramOutcome runOnTerminal(const testing::ProgramStart& start, int columns, int rows);

}  // namespace quillet::e2e
