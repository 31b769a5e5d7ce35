/*
 * Selects a drive and refuses the run when it did not become current. The check is whether the
 * current path's first letter still differs from the requested letter.
 */
#include "run/DriveChange.h"

#include <string>

#include "dos/Exists.h"
#include "run/StopNow.h"
#include "state/RunContext.h"

namespace quillet {

void ChangeDrive(RunContext& run, char letter) {
  const std::string drive(1, letter);
  run.traceLine("Changing drives to " + drive);
  run.fs().selectDrive(letter);
  if (dos::CURPATH(run.fs()).front() != letter) {
    refuseRun(run.screen(), {"INVALID WORK DRIVE - Drive " + drive + ": doesn't exist!"});
  }
}

}  // namespace quillet
