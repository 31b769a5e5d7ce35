#pragma once

#include "run/RunEnd.h"

namespace quillet {

class RunContext;

// The main loop: builds the archive list, opens the run log (and logs the files that the wildcard
// cannot show for want of a DOS name), processes the archives one by one until the list ends, ESC
// is pressed or an archive is missing, and shows the summary with the counts of what became of the
// files. Returns kAborted after ESC, else kNormal. Failures raise DosError (or the internal error)
// and end the batch where it stands.
RunEnd runBatch(RunContext& run);

}  // namespace quillet
