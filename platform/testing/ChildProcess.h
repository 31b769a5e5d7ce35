#pragma once

#include <string>
#include <vector>

namespace quillet::testing {

// How to start one program for a test: nothing is inherited from the test process, so a run
// sees exactly the environment and the directory it is given.
struct ProgramStart {
  std::string program;                   // host path of the file to run
  std::vector<std::string> arguments;    // argv, argv[0] included
  std::vector<std::string> environment;  // "NAME=value", the whole environment
  std::string directory;                 // host directory the program starts in
  std::string input;                     // standard input, all there before the program starts
};

struct ProgramOutcome {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs the program to its end. Output goes through files, so a chatty program cannot stall on
// a full pipe.
ProgramOutcome runProgram(const ProgramStart& start);

}  // namespace quillet::testing
