#pragma once

namespace quillet {

class RunContext;

// The main loop: builds the archive list, opens the run log, processes the archives one by one
// until the list ends, ESC is pressed or an archive is missing, and shows the summary. Failures
// raise DosError (or the internal error) and end the batch where it stands.
void runBatch(RunContext& run);

}  // namespace quillet
