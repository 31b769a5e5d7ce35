#include "platform/Keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quillet {
namespace {

// Where the program stands towards its terminal: in the foreground, started in the background
// (quillet ... > log &), or sent there while it runs (Ctrl-Z, bg).
enum class Place { Foreground, StartedInBackground, SentToBackground };

// What happened to the terminal, as bits of the exit status of the process that used it.
constexpr int kRawWhileRunning = 1;
constexpr int kCanonicalAfterwards = 2;
constexpr int kStopped = 100;  // stopped by the terminal (SIGTTOU, SIGTTIN)

struct Observed {
  int terminal = -1;
  std::string keys;  // the keys polled, as bytes; "-" where none was there
};

bool canonical(int fd) {
  termios mode{};
  return ::tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
}

[[noreturn]] void useKeyboard(Place place, int keysOut) {
  if (place == Place::StartedInBackground) {
    ::setpgid(0, 0);
  }
  int terminal = 0;
  {
    ConsoleKeyboard keyboard;
    terminal |= canonical(STDIN_FILENO) ? 0 : kRawWhileRunning;
    if (place == Place::SentToBackground) {
      ::setpgid(0, 0);
    }
    for (int poll = 0; poll < 3; ++poll) {
      const auto key = keyboard.poll();
      const char byte = key ? static_cast<char>(*key) : '-';
      if (::write(keysOut, &byte, 1) != 1) {
        ::_exit(103);
      }
    }
  }
  terminal |= canonical(STDIN_FILENO) ? kCanonicalAfterwards : 0;
  ::_exit(terminal);
}

// A new session whose controlling terminal is a fresh pseudo-terminal with keys typed ahead; the
// keyboard is used by a child of the session leader, which reports what it saw.
[[noreturn]] void runInSession(int master, const char* terminal, Place place,
                               const std::string& typed, int keysOut) {
  ::setsid();
  const int slave = ::open(terminal, O_RDWR);
  if (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0 ||
      ::write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
    ::_exit(101);
  }
  const pid_t user = ::fork();
  if (user == 0) {
    ::dup2(slave, STDIN_FILENO);
    useKeyboard(place, keysOut);
  }
  int status = 0;
  ::waitpid(user, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    ::kill(user, SIGKILL);
    ::waitpid(user, &status, 0);
    ::_exit(kStopped);
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 102);
}

Observed observe(Place place, const std::string& typed) {
  Observed observed;
  int keys[2];
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::pipe(keys) != 0) {
    return observed;
  }
  const pid_t session = ::fork();
  if (session == 0) {
    ::close(keys[0]);
    runInSession(master, ::ptsname(master), place, typed, keys[1]);
  }
  ::close(keys[1]);
  int status = 0;
  ::waitpid(session, &status, 0);
  char buffer[16];
  for (ssize_t got; (got = ::read(keys[0], buffer, sizeof buffer)) > 0;) {
    observed.keys.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(keys[0]);
  ::close(master);
  observed.terminal = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return observed;
}

// A program in the background must leave the terminal alone: changing its mode or reading from it
// would stop the program (Stopped (tty output)) and the run with it. In the foreground an arrow or
// function key, which the terminal sends as an escape sequence, is one key and not ESC.
TEST(ConsoleKeyboard, TakesRawKeysInTheForegroundAndLeavesTheTerminalAloneInTheBackground) {
  struct Case {
    Place place;
    std::string typed;
    int terminal;
    std::string keys;
  };
  const std::string esc = "\x1b";
  const std::string extended(1, '\0');
  const Case cases[] = {
      {Place::Foreground, esc + "\n", kRawWhileRunning | kCanonicalAfterwards, esc + "\n-"},
      {Place::Foreground, esc + "[A" + esc + "OP" + esc + "\n",
       kRawWhileRunning | kCanonicalAfterwards, extended + extended + esc},
      {Place::Foreground, esc + "[15~x", kRawWhileRunning | kCanonicalAfterwards, extended + "x-"},
      {Place::Foreground, esc + esc + "\n", kRawWhileRunning | kCanonicalAfterwards,
       esc + esc + "\n"},
      {Place::StartedInBackground, esc + "\n", kCanonicalAfterwards, "---"},
      {Place::SentToBackground, esc + "\n", kRawWhileRunning | kCanonicalAfterwards, "---"},
  };
  for (const auto& c : cases) {
    const Observed observed = observe(c.place, c.typed);
    EXPECT_EQ(observed.terminal, c.terminal) << "place " << static_cast<int>(c.place);
    EXPECT_EQ(observed.keys, c.keys) << "typed " << c.typed.substr(1);
  }
}

}  // namespace
}  // namespace quillet
