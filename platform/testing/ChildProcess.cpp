/*
 * Starts test programs with fork and execve and captures their input, output and errors through
 * files in a temporary directory owned by RunningProgram. The constructor writes the input file
 * before forking. The child redirects the three standard streams to those files, enters its
 * directory and execs. The parent polls or blocks with waitpid and reads the output files only
 * after the child has been reaped. reaped_ makes sure a reaped process id is never signalled or
 * waited for again. runTool and runDosarc fill ProgramStart with fixed paths and environments.
 */
#include "platform/testing/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/testing/TempDrive.h"

namespace quillet::testing {

namespace {

// The pointers point into texts, so they stay valid only while texts lives unchanged; the trailing
// nullptr ends the list as execve requires.
std::vector<char*> pointersTo(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const auto& text : texts) {
    pointers.push_back(const_cast<char*>(text.c_str()));
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Runs only in the forked child. Any file that cannot be opened or duplicated onto standard input,
// output or error ends it with 126.
[[noreturn]] void becomeProgram(const ProgramStart& start, const std::string& in,
                                const std::string& out, const std::string& err) {
  const int input = ::open(in.c_str(), O_RDONLY);
  const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (input < 0 || output < 0 || errors < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
      ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(errors, STDERR_FILENO) < 0) {
    ::_exit(126);
  }
  execProgram(start);
}

}  // namespace

void execProgram(const ProgramStart& start) {
  if (::chdir(start.directory.c_str()) != 0) {
    ::_exit(126);
  }
  // argv and envp stay alive across execve; if execve succeeds, nothing after it runs.
  const auto argv = pointersTo(start.arguments);
  const auto envp = pointersTo(start.environment);
  ::execve(start.program.c_str(), argv.data(), envp.data());
  ::_exit(127);
}

RunningProgram::RunningProgram(const ProgramStart& start) {
  // The whole input is on disk before the fork, so the child never reads a partial file.
  const std::string in = capture_.path() + "/in";
  writeHostFile(in, start.input);
  pid_ = ::fork();
  // pid_ 0 means the child. A failed fork leaves pid_ at -1, which ended, kill and wait all treat
  // as no process.
  if (pid_ == 0) {
    becomeProgram(start, in, capture_.path() + "/out", capture_.path() + "/err");
  }
}

RunningProgram::~RunningProgram() {
  // Only a program still running is killed and reaped here; the wait also keeps it from lingering
  // as a zombie.
  if (pid_ > 0 && !ended()) {
    kill(SIGKILL);
    wait();
  }
}

bool RunningProgram::ended() {
  // With WNOHANG, waitpid returns 0 while the child runs; after reaping, waitpid is never called
  // again.
  if (!reaped_ && pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
    reaped_ = true;
  }
  return reaped_;
}

void RunningProgram::kill(int signal) {
  if (!reaped_ && pid_ > 0) {
    ::kill(pid_, signal);
  }
}

ProgramOutcome RunningProgram::wait() {
  while (!reaped_) {
    // An interrupted wait is retried. Any other failure returns the default outcome (status -1,
    // empty output) without reading the files.
    if (pid_ > 0 && ::waitpid(pid_, &status_, 0) == pid_) {
      reaped_ = true;
    } else if (pid_ <= 0 || errno != EINTR) {
      return ProgramOutcome{};
    }
  }
  ProgramOutcome outcome;
  // A program ended by a signal such as SIGKILL reports -1.
  outcome.status = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  outcome.out = readHostFile(capture_.path() + "/out");
  outcome.err = readHostFile(capture_.path() + "/err");
  return outcome;
}

char processState(pid_t pid) {
  // "PID (NAME) STATE ...", where the name may hold blanks and parentheses.
  const std::string text = readHostFile("/proc/" + std::to_string(pid) + "/stat");
  // rfind finds the last ") ", so a name holding ") " does not mislead it: "7 (a) b) S 1" yields
  // 'S'. A text with no ") ", or nothing after it, yields '\0'.
  const auto nameEnd = text.rfind(") ");
  return nameEnd == std::string::npos || nameEnd + 2 >= text.size() ? '\0' : text[nameEnd + 2];
}

ProgramOutcome runProgram(const ProgramStart& start) {
  // The temporary is already reaped when its destructor runs, so nothing is killed.
  return RunningProgram(start).wait();
}

std::vector<std::string> toolEnvironment() {
  return {"PATH=/usr/bin:/bin", "TZ=UTC", "LC_ALL=C", "TERM=dumb", "HOME=/nonexistent"};
}

ProgramOutcome runTool(const std::vector<std::string>& argv, const std::string& directory) {
  ProgramStart start;
  // argv must not be empty: its first entry becomes both the path under /usr/bin and argv[0].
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
  // argv[0] is always "dosarc", followed by the caller's arguments.
  start.arguments = {"dosarc"};
  start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
  start.environment = environment;
  start.directory = directory;
  return runProgram(start);
}

}  // namespace quillet::testing
