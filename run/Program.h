#pragma once

namespace quillet {

class RunContext;

// The whole program on the run's platform, with the error trap around it. Every way out (normal
// end, ESC, a refused command line, a missing archive, an error report) lands here; the result is
// the exit status, always 0.
int runQuillet(RunContext& run);

}  // namespace quillet
