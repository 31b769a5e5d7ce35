#pragma once

#include <string>

namespace quillet {

class RunContext;

// Puts the new copy of the DIR file in the DIR file's place (run.options.dirFile) so that the DIR
// file is never missing or half-written: the copy is moved beside it under a temporary name (when
// that crosses drives it is copied and stamped with `date` and `time`, the old DIR file's) and then
// takes the DIR file's name in one step. On failure the old DIR file is untouched, the temporary
// file is removed where possible and the DosError goes on, with the run's current file naming the
// file that failed.
void replaceDirFile(RunContext& run, const std::string& newCopy, const std::string& date,
                    const std::string& time);

}  // namespace quillet
