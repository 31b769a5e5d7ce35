#pragma once

namespace quillet {

class RunContext;

// The last step of every run: merges the run log into the home directory's QUILLET.LOG, empties
// and removes the work directory, returns to the start drive and directory, and ends the program.
// Without a work directory (the run ended before it was set up) it only ends the program.
[[noreturn]] void CleanUp(RunContext& run);

}  // namespace quillet
