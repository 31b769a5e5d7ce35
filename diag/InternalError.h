#pragma once

namespace quillet {

class RunContext;

// Raised where the program meets a state that cannot occur; the top of the program answers it with
// the internal-error report. Not a std::exception, so the error trap never takes it.
struct InternalErrorRaised {};

[[noreturn]] inline void raiseInternalError() {
  throw InternalErrorRaised{};
}

// Shows the stage's number on the screen and in QUILLET.ERR. The clean-up follows it. Failures
// raise DosError.
void reportInternalError(RunContext& run);

}  // namespace quillet
