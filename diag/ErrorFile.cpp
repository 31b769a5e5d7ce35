#include "diag/ErrorFile.h"

#include <string>

#include "run/RunContext.h"

namespace quillet {

std::unique_ptr<DosFile> openErrorFile(RunContext& run) {
  run.currentFile = run.homeDirectory + "QUILLET.ERR";
  return run.fs().open(run.currentFile, OpenMode::kOutput);
}

}  // namespace quillet
