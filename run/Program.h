#pragma once

namespace quillet {

class RunContext;

// The whole program on the run's platform: the start, the batch, the report of a failure that
// ended it, the clean-up. Every way out (normal end, ESC, a refused command line, a missing
// archive, an error report) returns here; the result is the exit status: 0, unless the settings
// ask for one that tells how the run ended (exitStatusFor, run/Settings.h).
int runQuillet(RunContext& run);

}  // namespace quillet
