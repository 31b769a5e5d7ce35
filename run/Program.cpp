#include "run/Program.h"

#include <exception>
#include <optional>

#include "diag/ErrorTrap.h"
#include "diag/FailedEnd.h"
#include "diag/InternalError.h"
#include "run/BatchRun.h"
#include "run/CleanUp.h"
#include "run/StartUp.h"
#include "run/StopNow.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// A failure that ended the run before its end: the internal error, or a run-time error by its
// number.
struct RunFailure {
  bool internal = false;
  int errorNumber = 0;
};

// The error trap: runs a step and catches the failure that ends it. StopNow passes through.
template <typename Step>
std::optional<RunFailure> trapped(Step step) {
  try {
    step();
  } catch (const InternalErrorRaised&) {
    return RunFailure{true, 0};
  } catch (const std::exception& failure) {
    return RunFailure{false, runTimeErrorNumber(failure)};
  }
  return std::nullopt;
}

void report(RunContext& run, const RunFailure& failure) {
  if (failure.internal) {
    reportInternalError(run);
  } else {
    reportRunTimeError(run, failure.errorNumber);
  }
}

// The run and its end, in this order: the batch, the report of a failure that ended it, the
// clean-up. The clean-up after a normal end is still a step of the run: when it fails, the failure
// is reported like any other and the clean-up is tried once more. A failure inside the report or
// the clean-up that follows it is not trapped again: it leaves this function.
void runToTheEnd(RunContext& run) {
  std::optional<RunFailure> failure = trapped([&run] {
    startUp(run);
    runBatch(run);
  });
  if (!failure) {
    failure = trapped([&run] { CleanUp(run); });
  }
  if (failure) {
    report(run, *failure);
    CleanUp(run);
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
    runToTheEnd(run);
  } catch (const StopNow&) {
  } catch (const std::exception& failure) {
    showFailedEnd(run, runTimeErrorNumber(failure), failure.what());
  } catch (const InternalErrorRaised&) {
    showFailedEnd(run, run_time_error::kInternalError, {});
  }
  closeTrace(run);
  return 0;
}

}  // namespace quillet
