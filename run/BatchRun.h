#pragma once

namespace quillet {

class RunContext;

// The main loop: builds the archive list, opens the run log, processes the archives one by one
// until the list ends, ESC is pressed or an archive is missing, shows the summary and ends through
// the clean-up.
[[noreturn]] void runBatch(RunContext& run);

}  // namespace quillet
