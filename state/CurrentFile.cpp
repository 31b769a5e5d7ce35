/*
 * Each helper first records the path as the run's current file with nameFile, then does its
 * operation, so a DosError raised by that operation is reported against that path.
 */
#include "state/CurrentFile.h"

#include "dos/Exists.h"
#include "state/RunContext.h"

namespace quillet {

std::unique_ptr<DosFile> openNamed(RunContext& run, const std::string& path, OpenMode mode) {
  run.nameFile(path);
  return run.fs().open(path, mode);
}

bool existsNamed(RunContext& run, const std::string& path) {
  run.nameFile(path);
  return dos::EXISTS(run.fs(), path, attr::kAnyFile);
}

void removeNamed(RunContext& run, const std::string& path) {
  run.nameFile(path);
  run.fs().remove(path);
}

// existsNamed has already named the path, so the removal needs no second naming.
void removeIfPresent(RunContext& run, const std::string& path) {
  if (existsNamed(run, path)) {
    run.fs().remove(path);
  }
}

void renameNamed(RunContext& run, const std::string& from, const std::string& to) {
  run.nameFile(from);
  run.fs().rename(from, to);
}

}  // namespace quillet
