#pragma once

#include <string>
#include <vector>

#include "platform/testing/ChildProcess.h"

namespace quillet::e2e {

using testing::ProgramOutcome;

// The environment every program of these tests runs in: UTC, the C locale, no terminal.
std::vector<std::string> toolEnvironment();

// Runs a Debian tool found in /usr/bin (argv[0] is its bare name) in a host directory.
ProgramOutcome runTool(const std::vector<std::string>& argv, const std::string& directory);

// Runs the quillet built with these tests by its host path, as a Linux user types `quillet ARGS...`
// in a shell: no drive map (drive C: is the host root) and no QUILLET.EXE on the PATH.
ProgramOutcome runQuilletFromShell(const std::vector<std::string>& arguments,
                                   const std::string& directory);

// Runs the dosarc built with quillet: `dosarc ARCHIVER ARGS...`.
ProgramOutcome runDosarc(const std::vector<std::string>& arguments, const std::string& directory);

}  // namespace quillet::e2e
