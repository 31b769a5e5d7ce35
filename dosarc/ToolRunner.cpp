/*
 * Runs an external archiver. findTool searches only the absolute directories of PATH. runTool
 * prepares every argument and environment string before fork, because the child may not allocate.
 * It then opens a close-on-exec pipe and forks: the child resets its signal mask, redirects its
 * standard streams, sets file-size and CPU limits and execs the tool. The parent closes its copy
 * of the pipe's write end and reads output until end of file, the output cap or the deadline. It
 * then waits for exit against that same deadline.
 */
#include "ToolRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Descriptor.h"
#include "DosarcError.h"

namespace dosarc {
namespace {

// Every setup failure in the child exits with this code, so the parent cannot tell it apart from a
// failed exec or from a tool that itself exits with 127.
constexpr int kExecFailed = 127;

bool isExecutableFile(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The environment is rebuilt from scratch. TZ is the only variable taken from dosarc's own
// environment, and only when it is set.
std::vector<std::string> childEnvironment(const std::filesystem::path& workDir) {
  std::vector<std::string> environment = {
      "PATH=/usr/local/bin:/usr/bin:/bin",
      "HOME=" + workDir.string(),
      "LC_ALL=C",
  };
  if (const char* zone = std::getenv("TZ"); zone != nullptr) {
    environment.push_back(std::string("TZ=") + zone);
  }
  return environment;
}

// The pointers point into `texts`, so they stay valid only while those strings are neither
// destroyed nor reallocated. The array ends with the null entry that exec expects.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) {
    pointers.push_back(text.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Between fork and exec only async-signal-safe calls: no allocation, no locks.
[[noreturn]] void becomeTool(char* const* argv, char* const* envp, const char* workDir,
                             int outputFd, const ToolLimits& limits) {
  // dosarc holds back termination signals while it works; the tool takes them as they come.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // One read-write descriptor on /dev/null serves as both standard input and standard error. The
  // pipe was made with O_CLOEXEC, but dup2 clears that flag on the new descriptor 1, so standard
  // output is the only copy of the pipe that survives the exec.
  const int nullFd = ::open("/dev/null", O_RDWR);
  if (nullFd < 0 || ::chdir(workDir) != 0 || ::dup2(nullFd, STDIN_FILENO) < 0 ||
      ::dup2(outputFd, STDOUT_FILENO) < 0 || ::dup2(nullFd, STDERR_FILENO) < 0) {
    ::_exit(kExecFailed);
  }
  // Setting the soft and hard limits to the same value stops the tool from raising them. The CPU
  // limit counts processor time only; wall-clock time is bounded separately by the parent's
  // deadline.
  const struct rlimit fileLimit = {limits.fileBytes, limits.fileBytes};
  const struct rlimit cpuLimit = {static_cast<rlim_t>(limits.seconds),
                                  static_cast<rlim_t>(limits.seconds)};
  // An oversized write then fails with EFBIG instead of killing the tool half-way.
  ::signal(SIGXFSZ, SIG_IGN);
  if (::setrlimit(RLIMIT_FSIZE, &fileLimit) != 0 || ::setrlimit(RLIMIT_CPU, &cpuLimit) != 0) {
    ::_exit(kExecFailed);
  }
  ::execve(argv[0], argv, envp);
  ::_exit(kExecFailed);
}

using Deadline = std::chrono::steady_clock::time_point;

// Reads the tool's output until it closes it, writes too much, or runs out of time.
void collectOutput(int outputFd, pid_t pid, const ToolLimits& limits, Deadline deadline,
                   ToolResult& result) {
  // poll waits at most the milliseconds left until the deadline. A timeout returns 0, and the next
  // pass finds no time left, kills the tool and keeps what was read. A read of 0 means every
  // writer has closed the pipe. With outputBytes 10000, two full 8192-byte reads give 16384 bytes,
  // which are cut back to 10000 before the tool is killed.
  char buffer[8192];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      return;
    }
    struct pollfd ready = {outputFd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) {
      continue;
    }
    if (polled <= 0) {
      continue;
    }
    const ssize_t got = ::read(outputFd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return;
    }
    result.output.append(buffer, static_cast<std::size_t>(got));
    if (result.output.size() > limits.outputBytes) {
      result.output.resize(limits.outputBytes);
      result.outputTooLong = true;
      ::kill(pid, SIGKILL);
      return;
    }
  }
}

// A tool that closed its output may still be busy: it gets until the deadline, then is stopped.
int waitForExit(pid_t pid, Deadline deadline) {
  // The exit status is polled with WNOHANG every 5 ms. Once the deadline passes, SIGKILL is sent
  // on each pass until the child is reaped. A killed child does not count as exited, so it yields
  // -1, as does any waitpid error other than EINTR.
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (done < 0 && errno != EINTR) {
      return -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
    }
    ::usleep(5000);
  }
}

}  // namespace

std::filesystem::path findTool(std::string_view name) {
  // When PATH is unset, the search falls back to "/usr/bin:/bin". Entries are split at ':' and the
  // first executable regular file found wins.
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    // A relative PATH entry would let the current directory supply the "archiver".
    if (directory.empty() || directory[0] != '/') {
      continue;
    }
    const std::filesystem::path candidate = std::filesystem::path(directory) / name;
    if (isExecutableFile(candidate)) {
      return candidate;
    }
  }
  throw DosarcError(std::string(name) + " is not installed (Debian package needed)");
}

ToolResult runTool(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                   const ToolLimits& limits) {
  // The strings are copied because pointersTo needs mutable strings. All strings and pointer
  // arrays are built here, before fork, so the child has nothing left to allocate.
  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = childEnvironment(workDir);
  const std::vector<char*> argumentPointers = pointersTo(arguments);
  const std::vector<char*> environmentPointers = pointersTo(environment);
  const std::string directory = workDir.string();

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    throw DosarcError(std::string("cannot run ") + argv.at(0) + ": " + std::strerror(errno));
  }
  Descriptor readEnd(pipeFds[0]);
  Descriptor writeEnd(pipeFds[1]);
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw DosarcError(std::string("cannot run ") + argv.at(0) + ": " + std::strerror(errno));
  }
  if (pid == 0) {
    becomeTool(argumentPointers.data(), environmentPointers.data(), directory.c_str(),
               writeEnd.get(), limits);
  }
  // The parent must close its copy of the write end, or read would never see end of file while the
  // tool ran or after it exited.
  writeEnd.reset();
  // The deadline is set once and shared by reading and waiting, so the whole run is bounded by
  // limits.seconds plus one 5 ms sleep.
  const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  ToolResult result;
  collectOutput(readEnd.get(), pid, limits, deadline, result);
  readEnd.reset();
  result.exitStatus = waitForExit(pid, deadline);
  // Exceeding the output cap is reported as -1 even if the tool exited cleanly before the kill
  // reached it.
  if (result.outputTooLong) {
    result.exitStatus = -1;
  }
  return result;
}

}  // namespace dosarc
