#pragma once

namespace quillet {

class RunContext;

// The whole program on the run's platform: the start, the batch, the report of a failure that
// ended it, the clean-up. Every way out (normal end, ESC, a refused command line, a missing
// archive, an error report) returns here; the result is the exit status, always 0.
int runQuillet(RunContext& run);

}  // namespace quillet
