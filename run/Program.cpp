#include "run/Program.h"

#include <exception>
#include <optional>

#include "diag/ErrorTrap.h"
#include "diag/FailedEnd.h"
#include "diag/InternalError.h"
#include "run/BatchRun.h"
#include "run/CleanUp.h"
#include "run/Settings.h"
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
RunEnd runToTheEnd(RunContext& run) {
  RunEnd end = RunEnd::kNormal;
  std::optional<RunFailure> failure = trapped([&run, &end] {
    startUp(run);
    end = runBatch(run);
  });
  if (!failure) {
    failure = trapped([&run] { CleanUp(run); });
  }
  if (failure) {
    report(run, *failure);
    CleanUp(run);
    return failure->internal ? RunEnd::kInternalError : RunEnd::kErrorReport;
  }
  return end;
}

// Closes the trace; a failure there is the run's last.
RunEnd closeTrace(RunContext& run, RunEnd end) {
  try {
    run.trace.close();
  } catch (const std::exception& failure) {
    showFailedEnd(run, runTimeErrorNumber(failure), failure.what());
    return RunEnd::kErrorReport;
  }
  return end;
}

}  // namespace

int runQuillet(RunContext& run) {
  RunEnd end = RunEnd::kNormal;
  try {
    end = runToTheEnd(run);
  } catch (const StopNow& stop) {
    end = stop.end;
  } catch (const std::exception& failure) {
    showFailedEnd(run, runTimeErrorNumber(failure), failure.what());
    end = RunEnd::kErrorReport;
  } catch (const InternalErrorRaised&) {
    showFailedEnd(run, run_time_error::kInternalError, {});
    end = RunEnd::kInternalError;
  }
  return exitStatusFor(closeTrace(run, end), run.settings);
}

}  // namespace quillet
