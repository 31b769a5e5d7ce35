/*
 * Watches and controls the processes that end-to-end tests start, through Linux /proc, signals,
 * flock and pseudo-terminals. killWithEverythingItStarted walks the process tree from the children
 * lists of each /proc task. It stops each process it finds until a pass finds none new and none
 * running, then kills them all. holdsLock reads /proc/locks to match a pid's flock against a
 * file's device and inode, and awaitLock polls it. HeldLock takes such a lock from the test
 * process itself, and runOnTerminal runs a program on a pty of a given size and collects what it
 * writes.
 */
#include "e2e/Processes.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace quillet::e2e {

namespace {

// The process's children, as /proc lists them under each of its threads.
std::vector<pid_t> childrenOf(pid_t pid) {
  std::vector<pid_t> children;
  // Given an error_code, the iterator yields nothing for a process that has already gone, instead
  // of throwing.
  std::error_code gone;
  for (const auto& thread :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", gone)) {
    std::ifstream list(thread.path() / "children");
    for (pid_t child = 0; list >> child;) {
      children.push_back(child);
    }
  }
  return children;
}

// The process and its descendants.
std::set<pid_t> treeOf(pid_t root) {
  std::set<pid_t> tree = {root};
  std::vector<pid_t> next = {root};
  while (!next.empty()) {
    const pid_t pid = next.back();
    next.pop_back();
    for (const pid_t child : childrenOf(pid)) {
      // Only a pid that is newly inserted is queued, so a pid reached twice is walked once.
      if (tree.insert(child).second) {
        next.push_back(child);
      }
    }
  }
  return tree;
}

// Whether the process runs on: neither stopped, nor ended, nor gone.
bool runsOn(pid_t pid) {
  const char state = testing::processState(pid);
  // T and t mean stopped or traced, and Z and X mean ended. A state of '\0' also counts as not
  // running.
  return state != '\0' && std::string_view("TtZX").find(state) == std::string_view::npos;
}

}  // namespace

void killWithEverythingItStarted(RunningProgram& program) {
  // A program already waited for is not signalled.
  if (program.waitedFor()) {
    return;
  }
  // A stopped process starts nothing more: once every process of the tree is seen stopped and a
  // look finds no other, the whole tree is stopped.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::set<pid_t> stopped;
  while (std::chrono::steady_clock::now() < until) {
    // The tree is walked again on each pass, since a process not yet stopped may have started a
    // child since the last walk.
    const std::set<pid_t> tree = treeOf(program.pid());
    bool more = false;
    for (const pid_t pid : tree) {
      if (stopped.insert(pid).second) {
        ::kill(pid, SIGSTOP);
        more = true;
      }
    }
    // The loop ends after a pass that stopped no new pid and found every pid of the tree stopped
    // or ended, or else after 10 seconds.
    if (!more && std::none_of(tree.begin(), tree.end(), runsOn)) {
      break;
    }
  }
  // Every pid stopped in any pass is killed, including any that is no longer in the last walk's
  // tree.
  for (const pid_t pid : stopped) {
    ::kill(pid, SIGKILL);
  }
}

bool holdsLock(pid_t pid, const std::string& hostPath) {
  struct stat target {};
  // A path that cannot be stat'ed has no lock to find.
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
    // device holds major:minor:inode. For example, "08:01:5678" gives major 8, minor 1 and inode
    // 5678. The first two fields are hexadecimal, so "0a" is 10.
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
    // A program that has ended can no longer take the lock, so waiting on is of no use.
    if (program.ended()) {
      return false;
    }
    // Polls every 200 microseconds until the deadline.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

bool lockIsFree(const std::string& hostPath) {
  // The temporary HeldLock closes its descriptor at the end of this statement, so the lock it took
  // is let go at once.
  return HeldLock(hostPath).held();
}

// fd_ is declared before held_, so the file is opened before flock uses it. O_RDONLY also opens
// directories. held_ is false when open fails or when LOCK_NB refuses because another process
// holds the lock.
HeldLock::HeldLock(const std::string& hostPath)
    : fd_(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)),
      held_(fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) {}

// Closing the descriptor releases the flock.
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
  // The child gets the pty as its controlling terminal, with the given size. The parent reads the
  // master side through terminal.
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child == 0) {
    testing::execProgram(start);
  }
  testing::ProgramOutcome outcome;
  if (child < 0) {
    // When the fork fails, the default outcome is returned.
    return outcome;
  }
  char buffer[4096];
  for (;;) {
    // Reads until end of file or any error other than EINTR; an interrupted read is retried.
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got > 0) {
      outcome.out.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;  // EIO: the program has closed its end
    }
  }
  ::close(terminal);
  int status = 0;
  // waitpid is retried on EINTR so that the child is reaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A program ended by a signal reports -1.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace quillet::e2e
