/*
 * Opens QUILLET.ERR under the run's home directory for output through openNamed.
 */
#include "diag/ErrorFile.h"

#include <string>

#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

std::unique_ptr<DosFile> openErrorFile(RunContext& run) {
  return openNamed(run, run.homeDirectory + "QUILLET.ERR", OpenMode::kOutput);
}

}  // namespace quillet
