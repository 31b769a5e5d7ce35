#include "platform/testing/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/testing/TempDrive.h"

namespace quillet::testing {

namespace {

std::vector<char*> pointersTo(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const auto& text : texts) {
    pointers.push_back(const_cast<char*>(text.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

[[noreturn]] void becomeProgram(const ProgramStart& start, const std::string& in,
                                const std::string& out, const std::string& err) {
  const int input = ::open(in.c_str(), O_RDONLY);
  const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (input < 0 || output < 0 || errors < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
      ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(errors, STDERR_FILENO) < 0 ||
      ::chdir(start.directory.c_str()) != 0) {
    ::_exit(126);
  }
  const auto argv = pointersTo(start.arguments);
  const auto envp = pointersTo(start.environment);
  ::execve(start.program.c_str(), argv.data(), envp.data());
  ::_exit(127);
}

}  // namespace

int startProgram(const ProgramStart& start, const std::string& captureDirectory) {
  const std::string in = captureDirectory + "/in";
  writeHostFile(in, start.input);
  const pid_t child = ::fork();
  if (child == 0) {
    becomeProgram(start, in, captureDirectory + "/out", captureDirectory + "/err");
  }
  return child;
}

ProgramOutcome outcomeOf(int waitStatus, const std::string& captureDirectory) {
  ProgramOutcome outcome;
  outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  outcome.out = readHostFile(captureDirectory + "/out");
  outcome.err = readHostFile(captureDirectory + "/err");
  return outcome;
}

ProgramOutcome runProgram(const ProgramStart& start) {
  const TempDirectory capture;
  const pid_t child = startProgram(start, capture.path());
  if (child < 0) {
    return ProgramOutcome{};
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return outcomeOf(status, capture.path());
}

std::vector<std::string> toolEnvironment() {
  return {"PATH=/usr/bin:/bin", "TZ=UTC", "LC_ALL=C", "TERM=dumb", "HOME=/nonexistent"};
}

ProgramOutcome runTool(const std::vector<std::string>& argv, const std::string& directory) {
  ProgramStart start;
  start.program = "/usr/bin/" + argv.front();
  start.arguments = argv;
  start.environment = toolEnvironment();
  start.directory = directory;
  return runProgram(start);
}

ProgramOutcome runDosarc(const std::vector<std::string>& arguments, const std::string& directory,
                         const std::vector<std::string>& environment) {
  ProgramStart start;
  start.program = DOSARC_EXECUTABLE;
  start.arguments = {"dosarc"};
  start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
  start.environment = environment;
  start.directory = directory;
  return runProgram(start);
}

}  // namespace quillet::testing
