#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/testing/TempDrive.h"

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

// A program started and left running, for tests of runs that overlap. Its input, output and
// errors go through files, so a chatty program cannot stall on a full pipe. A program still
// running when the object goes is killed.
class RunningProgram {
 public:
  explicit RunningProgram(const ProgramStart& start);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Whether it has ended (and then it has been waited for).
  bool ended();
  // Whether it has been waited for already (its process id may then name another process).
  bool waitedFor() const { return reaped_; }
  void kill(int signal);
  // Waits for the end; the exit status is -1 when a signal ended it.
  ProgramOutcome wait();

 private:
  TempDirectory capture_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// The state letter /proc shows for a process ('R', 'S', 'T', 'Z'...), or '\0' when it is gone.
char processState(pid_t pid);

// Runs the program to its end.
ProgramOutcome runProgram(const ProgramStart& start);

// In a child process: becomes the program, in its directory, with its arguments and environment
// (exit status 126 when the directory cannot be entered, 127 when the program cannot be run).
[[noreturn]] void execProgram(const ProgramStart& start);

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
