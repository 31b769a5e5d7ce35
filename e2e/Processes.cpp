#include "e2e/Processes.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace quillet::e2e {

RunningProgram::RunningProgram(const testing::ProgramStart& start)
    : pid_(testing::startProgram(start, capture_.path())) {}

RunningProgram::~RunningProgram() {
  if (pid_ > 0 && !ended()) {
    kill(SIGKILL);
    wait();
  }
}

bool RunningProgram::ended() {
  if (reaped_) {
    return true;
  }
  if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
    reaped_ = true;
  }
  return reaped_;
}

void RunningProgram::kill(int signal) {
  if (!reaped_) {
    ::kill(pid_, signal);
  }
}

testing::ProgramOutcome RunningProgram::wait() {
  while (!reaped_) {
    if (::waitpid(pid_, &status_, 0) == pid_) {
      reaped_ = true;
    } else if (errno != EINTR) {
      return testing::ProgramOutcome{};
    }
  }
  return testing::outcomeOf(status_, capture_.path());
}

bool holdsLock(pid_t pid, const std::string& hostPath) {
  struct stat target {};
  if (::stat(hostPath.c_str(), &target) != 0) {
    return false;
  }
  // Lines such as "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the pid, then the device
  // as major:minor in hexadecimal and the inode.
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, device;
    long owner = 0;
    unsigned long long inode = 0;
    if (!(fields >> number >> kind)) {
      continue;
    }
    if (kind == "->") {  // a waiter, shown under the holder
      fields >> kind;
    }
    if (kind != "FLOCK" || !(fields >> mode >> access >> owner >> device)) {
      continue;
    }
    const auto colon = device.find(':');
    const auto second = device.find(':', colon + 1);
    if (colon == std::string::npos || second == std::string::npos) {
      continue;
    }
    inode = std::stoull(device.substr(second + 1));
    const unsigned major = std::stoul(device.substr(0, colon), nullptr, 16);
    const unsigned minor = std::stoul(device.substr(colon + 1, second - colon - 1), nullptr, 16);
    if (owner == pid && inode == target.st_ino && major == ::major(target.st_dev) &&
        minor == ::minor(target.st_dev)) {
      return true;
    }
  }
  return false;
}

bool awaitLock(RunningProgram& program, const std::string& hostPath, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (holdsLock(program.pid(), hostPath)) {
      return true;
    }
    if (program.ended()) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

bool lockIsFree(const std::string& hostPath) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

HeldLock::HeldLock(const std::string& hostPath)
    : fd_(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)),
      held_(fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) {}

HeldLock::~HeldLock() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

testing::ProgramOutcome runOnTerminal(const testing::ProgramStart& start, int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child == 0) {
    std::vector<char*> argv;
    for (const auto& argument : start.arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& variable : start.environment) {
      envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    if (::chdir(start.directory.c_str()) == 0) {
      ::execve(start.program.c_str(), argv.data(), envp.data());
    }
    ::_exit(127);
  }
  testing::ProgramOutcome outcome;
  if (child < 0) {
    return outcome;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got > 0) {
      outcome.out.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;  // EIO: the program has closed its end
    }
  }
  ::close(terminal);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace quillet::e2e
