#pragma once

namespace quillet {

struct RunContext;

// What is left when a failure strikes while a report or the clean-up runs: a plain message, and
// the program ends at once.
void showFailedEnd(RunContext& run, int errorNumber);

}  // namespace quillet
