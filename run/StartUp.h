#pragma once

namespace quillet {

class RunContext;

// The program from its first step up to the batch run: debug trace, banner or version block, home
// directory, command line, paths, switches and work directory. Returns when the batch can run; the
// help screen, the version block and a refused command line stop the program (StopNow), with
// nothing made that needs cleaning up. Failures raise DosError.
void startUp(RunContext& run);

}  // namespace quillet
