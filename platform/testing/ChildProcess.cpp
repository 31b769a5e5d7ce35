#include "platform/testing/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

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

ProgramOutcome runProgram(const ProgramStart& start) {
  return runProgramKilledAfter(start, std::chrono::microseconds::max());
}

ProgramOutcome runProgramKilledAfter(const ProgramStart& start, std::chrono::microseconds delay) {
  const bool killing = delay != std::chrono::microseconds::max();
  const TempDirectory capture;
  const std::string in = capture.path() + "/in";
  const std::string out = capture.path() + "/out";
  const std::string err = capture.path() + "/err";
  writeHostFile(in, start.input);
  const pid_t child = ::fork();
  if (child == 0) {
    if (killing) {
      ::setpgid(0, 0);
    }
    becomeProgram(start, in, out, err);
  }
  ProgramOutcome outcome;
  if (child < 0) {
    return outcome;
  }
  int status = 0;
  pid_t ended = 0;
  if (killing) {
    ::setpgid(child, child);  // set on both sides, so that no kill comes before it
    const auto deadline = std::chrono::steady_clock::now() + delay;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (ended == 0) {
      ::kill(-child, SIGKILL);
    }
  }
  while (ended <= 0 && (ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = readHostFile(out);
  outcome.err = readHostFile(err);
  return outcome;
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
