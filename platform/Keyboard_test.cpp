#include "platform/Keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace quillet {
namespace {

// Where the program stands towards its terminal: in the foreground, started in the background
// (quillet ... > log &), or sent there while it runs (Ctrl-Z, bg).
enum class Place { Foreground, StartedInBackground, SentToBackground };

// What the keyboard did, as bits of the exit status of the process that used it.
constexpr int kRawWhileRunning = 1;
constexpr int kReadEscape = 2;
constexpr int kReadSomething = 4;
constexpr int kCanonicalAfterwards = 8;
constexpr int kStopped = 100;  // stopped by the terminal (SIGTTOU, SIGTTIN)

bool canonical(int fd) {
  termios mode{};
  return ::tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
}

[[noreturn]] void useKeyboard(Place place) {
  if (place == Place::StartedInBackground) {
    ::setpgid(0, 0);
  }
  int observed = 0;
  {
    ConsoleKeyboard keyboard;
    observed |= canonical(STDIN_FILENO) ? 0 : kRawWhileRunning;
    if (place == Place::SentToBackground) {
      ::setpgid(0, 0);
    }
    const auto key = keyboard.poll();
    observed |= key ? kReadSomething : 0;
    observed |= key == kEscapeKey ? kReadEscape : 0;
  }
  observed |= canonical(STDIN_FILENO) ? kCanonicalAfterwards : 0;
  ::_exit(observed);
}

// A new session whose controlling terminal is a fresh pseudo-terminal with ESC typed ahead; the
// keyboard is used by a child of the session leader, which reports what it saw.
[[noreturn]] void runInSession(int master, const char* terminal, Place place) {
  ::setsid();
  const int slave = ::open(terminal, O_RDWR);
  if (slave < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0 || ::write(master, "\x1b\n", 2) != 2) {
    ::_exit(101);
  }
  const pid_t user = ::fork();
  if (user == 0) {
    ::dup2(slave, STDIN_FILENO);
    useKeyboard(place);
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

int observe(Place place) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    return -1;
  }
  const pid_t session = ::fork();
  if (session == 0) {
    runInSession(master, ::ptsname(master), place);
  }
  int status = 0;
  ::waitpid(session, &status, 0);
  ::close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program in the background must leave the terminal alone: changing its mode or reading from it
// would stop the program (Stopped (tty output)) and the run with it.
TEST(ConsoleKeyboard, TakesRawKeysInTheForegroundAndLeavesTheTerminalAloneInTheBackground) {
  struct Case {
    Place place;
    int observed;
  };
  const Case cases[] = {
      {Place::Foreground, kRawWhileRunning | kReadSomething | kReadEscape | kCanonicalAfterwards},
      {Place::StartedInBackground, kCanonicalAfterwards},
      {Place::SentToBackground, kRawWhileRunning | kCanonicalAfterwards},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(observe(c.place), c.observed) << "place " << static_cast<int>(c.place);
  }
}

}  // namespace
}  // namespace quillet
