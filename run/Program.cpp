#include "run/Program.h"

#include <exception>

#include "diag/ErrorTrap.h"
#include "diag/FailedEnd.h"
#include "diag/InternalError.h"
#include "run/ProgramEnd.h"
#include "run/StartUp.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// The error trap: a failure in the run is reported once. A failure inside the report or its
// clean-up leaves this function and is not trapped again.
[[noreturn]] void runTrapped(RunContext& run) {
  try {
    startUp(run);
  } catch (const InternalErrorRaised&) {
    reportInternalError(run);
  } catch (const std::exception& failure) {
    reportRunTimeError(run, runTimeErrorNumber(failure));
  }
}

void closeTrace(RunContext& run) {
  try {
    run.trace.close();
  } catch (const std::exception& failure) {
    showFailedEnd(run, runTimeErrorNumber(failure), failure.what());
  }
}

}  // namespace

int runQuillet(RunContext& run) {
  try {
    runTrapped(run);
  } catch (const ProgramEnd&) {
  } catch (const std::exception& failure) {
    showFailedEnd(run, runTimeErrorNumber(failure), failure.what());
  } catch (const InternalErrorRaised&) {
    showFailedEnd(run, run_time_error::kInternalError, {});
  }
  closeTrace(run);
  return 0;
}

}  // namespace quillet
