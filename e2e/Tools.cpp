/*
 * Starts helper programs for the tests, each in a given host directory with the fixed environment
 * from toolEnvironment, and returns what testing::runProgram reports. The three starters differ
 * only in the program path and the argv[0] they pass.
 */
#include "e2e/Tools.h"

namespace quillet::e2e {

std::vector<std::string> toolEnvironment() {
  // Holds no QUILLET_ variable, so a run started with it has no drive map and no exit status
  // unless a caller adds one.
  return {"PATH=/usr/bin:/bin", "TZ=UTC", "LC_ALL=C", "TERM=dumb", "HOME=/nonexistent"};
}

ProgramOutcome runTool(const std::vector<std::string>& argv, const std::string& directory) {
  testing::ProgramStart start;
  // argv must hold at least the tool's name, which also becomes argv[0].
  start.program = "/usr/bin/" + argv.front();
  start.arguments = argv;
  start.environment = toolEnvironment();
  start.directory = directory;
  return testing::runProgram(start);
}

ProgramOutcome runQuilletFromShell(const std::vector<std::string>& arguments,
                                   const std::string& directory) {
  testing::ProgramStart start;
  start.program = QUILLET_EXECUTABLE;
  start.arguments = {"quillet"};
  start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
  start.environment = toolEnvironment();
  start.directory = directory;
  return testing::runProgram(start);
}

ProgramOutcome runDosarc(const std::vector<std::string>& arguments, const std::string& directory) {
  testing::ProgramStart start;
  start.program = DOSARC_EXECUTABLE;
  start.arguments = {"dosarc"};
  start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
  start.environment = toolEnvironment();
  start.directory = directory;
  return testing::runProgram(start);
}

}  // namespace quillet::e2e
