#pragma once

namespace quillet {

class RunContext;

// The program from its first step to the end of the batch run: debug trace, banner or version
// block, home directory, command line, paths, switches and work directory, then the batch run.
// It never returns: every way out ends the program (ProgramEnd).
[[noreturn]] void startUp(RunContext& run);

}  // namespace quillet
