#pragma once

namespace quillet {

class RunContext;

// The last step of every run that got past its start: merges the run log into the home directory's
// QUILLET.LOG, empties and removes the work directory, and returns to the start drive and
// directory. Without a work directory (the run ended before it was set up) it does nothing more
// than close the run log. Failures raise DosError; a start drive that is gone stops the program.
void CleanUp(RunContext& run);

}  // namespace quillet
