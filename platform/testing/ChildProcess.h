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

// The two halves of runProgram, for tests that let programs run side by side: starts the program
// without waiting (its input, output and errors in files "in", "out" and "err" of
// `captureDirectory`) and returns its process id, or -1; then reads the outcome of its wait
// status.
int startProgram(const ProgramStart& start, const std::string& captureDirectory);
ProgramOutcome outcomeOf(int waitStatus, const std::string& captureDirectory);

// The environment every program of the tests runs in: UTC, the C locale, no terminal.
std::vector<std::string> toolEnvironment();

// Runs a Debian tool found in /usr/bin (argv[0] is its bare name) in a host directory, with no
// input.
ProgramOutcome runTool(const std::vector<std::string>& argv, const std::string& directory);

// Runs the dosarc built with the tests: `dosarc ARCHIVER ARGS...`, with no input, in the tool
// environment or the one given.
ProgramOutcome runDosarc(const std::vector<std::string>& arguments, const std::string& directory,
                         const std::vector<std::string>& environment = toolEnvironment());

}  // namespace quillet::testing
