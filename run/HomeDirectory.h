#pragma once

#include <string>

namespace quillet {

class RunContext;

// The directory that holds QUILLET.EXE, ending with a backslash: the start directory when it is
// there, else the first PATH entry that holds it. When neither does, reports the failure on the
// screen and in QUILLET.ERR in the current directory, and stops the program (StopNow).
std::string LocateHome(RunContext& run, const std::string& startDirectory);

}  // namespace quillet
