#pragma once

#include <exception>

namespace quillet {

class RunContext;

// Numbers for failures that are not file errors.
namespace run_time_error {
constexpr int kOutOfMemory = 7;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kInternalError = 51;
}  // namespace run_time_error

// The error number the user sees for a failure the program did not handle on the spot.
int runTimeErrorNumber(const std::exception& failure);

// The report of a run-time error: names the current file on the screen and in QUILLET.ERR, and
// puts an error line in the run log when it is open. The clean-up follows it. Failures raise
// DosError: a report that fails is not reported again.
void reportRunTimeError(RunContext& run, int errorNumber);

}  // namespace quillet
