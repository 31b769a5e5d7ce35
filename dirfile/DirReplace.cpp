#include "dirfile/DirReplace.h"

#include "dos/Exists.h"
#include "dos/MoveCopy.h"
#include "platform/DosError.h"
#include "platform/DosPath.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// The new DIR file waits under this name beside the old one until it takes its place.
constexpr const char* kWaitingName = "QUILLET.$$$";

// Clears away a half-made temporary file after a failure; the first failure is the one to report,
// so a second one here is dropped and the current file name stays as it was.
void discardAfterFailure(RunContext& run, const std::string& path) {
  try {
    if (dos::EXISTS(run.fs(), path, attr::kAnyFile)) {
      run.fs().remove(path);
    }
  } catch (const DosError&) {
  }
}

// The DIR file's directory as a prefix for file names: "C:\PCB\" for "C:\PCB\UPLOAD.DIR", "C:" for
// "C:UPLOAD.DIR".
std::string directoryOf(const std::string& path) {
  const std::string directory = directoryPart(path);
  const bool driveOnly = directory.empty() && path.size() >= 2 && path[1] == ':';
  return driveOnly ? path.substr(0, 2) : directory;
}

}  // namespace

void replaceDirFile(RunContext& run, const std::string& newCopy, const std::string& date,
                    const std::string& time) {
  const std::string& dirFile = run.options.dirFile;
  const std::string waiting = directoryOf(dirFile) + kWaitingName;
  // Left over from a run that was cut off: it would block the rename or spoil the copy.
  removeIfPresent(run, waiting);
  try {
    run.nameFile(newCopy);
    dos::MOVE(run.fs(), newCopy, waiting, date, time);
    run.nameFile(dirFile);
    run.fs().replace(waiting, dirFile);
  } catch (const DosError&) {
    discardAfterFailure(run, waiting);
    throw;
  }
}

}  // namespace quillet
