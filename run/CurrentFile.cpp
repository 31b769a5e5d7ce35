/*
 * Wraps four file-system calls so that each one records its path in run.currentFile before the
 * call, and the path is already there if the call raises.
 */
#include "run/CurrentFile.h"

#include "dos/Exists.h"
#include "run/RunContext.h"

namespace quillet {

std::unique_ptr<DosFile> openNamed(RunContext& run, const std::string& path, OpenMode mode) {
  run.currentFile = path;
  return run.fs().open(path, mode);
}

bool existsNamed(RunContext& run, const std::string& path) {
  run.currentFile = path;
  return dos::EXISTS(run.fs(), path, attr::kAnyFile);
}

void removeNamed(RunContext& run, const std::string& path) {
  run.currentFile = path;
  run.fs().remove(path);
}

void renameNamed(RunContext& run, const std::string& from, const std::string& to) {
  // A rename records the old name, not the new one.
  run.currentFile = from;
  run.fs().rename(from, to);
}

}  // namespace quillet
