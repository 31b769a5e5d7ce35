#include "platform/Keyboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace quillet {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal whose slave side becomes standard input of a child process running a
// ConsoleKeyboard, as when the sysop runs Quillet by hand. The child reports over a pipe.
class TerminalChild {
 public:
  explicit TerminalChild(const std::function<void(int report)>& body) {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0 || ::pipe(report_) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report_[0]);
      ::setpgid(0, 0);  // its own job, so that it can be stopped like one
      ::dup2(slave_, STDIN_FILENO);
      body(report_[1]);
      ::_exit(0);
    }
    ::close(report_[1]);
  }

  ~TerminalChild() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
    ::close(report_[0]);
  }

  void type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // The next byte the child reports; -1 when none comes within a few seconds.
  int report() {
    pollfd ready{report_[0], POLLIN, 0};
    unsigned char byte = 0;
    if (::poll(&ready, 1, 5000) != 1 || ::read(report_[0], &byte, 1) != 1) {
      return -1;
    }
    return byte;
  }

  bool isRaw() {
    termios now{};
    ::tcgetattr(slave_, &now);
    return (now.c_lflag & (ICANON | ECHO)) == 0;
  }

  // Waits until the terminal is in or out of raw mode, for at most a few seconds.
  bool becomes(bool raw) {
    for (int i = 0; i < 500; ++i) {
      if (isRaw() == raw) {
        return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  void signal(int number) { ::kill(pid_, number); }

  int waitForEnd() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ended_ = true;
    return status;
  }

  bool waitForStop() {
    int status = 0;
    return ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  int report_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool ended_ = false;
};

void say(int report, int value) {
  const auto byte = static_cast<unsigned char>(value);
  // The child reports through a pipe the parent reads to its end; a lost byte shows there.
  [[maybe_unused]] const ssize_t written = ::write(report, &byte, 1);
}

// Polls until a key comes, for at most a few seconds.
int nextKey(Keyboard& keyboard) {
  for (int i = 0; i < 500; ++i) {
    if (const auto key = keyboard.poll()) {
      return *key;
    }
    std::this_thread::sleep_for(10ms);
  }
  return -1;
}

TEST(ConsoleKeyboard, CursorAndFunctionKeysAreNoEscapeOnATerminal) {
  TerminalChild child([](int report) {
    ConsoleKeyboard keyboard;
    say(report, 'r');
    for (int key = 0; key != 'x' && key >= 0;) {
      key = nextKey(keyboard);
      say(report, key);
    }
    say(report, nextKey(keyboard));  // the lone ESC typed later
  });
  ASSERT_EQ(child.report(), 'r');
  // Up arrow, F1, F5, then ESC followed by a, and x.
  child.type(
      "\x1b[A\x1bOP\x1b[15~\x1b"
      "ax");
  std::vector<int> keys;
  for (int key = 0; key != 'x' && key >= 0;) {
    key = child.report();
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<int>{0, 0, 0, kEscapeKey, 'a', 'x'}));
  child.type("\x1b");
  EXPECT_EQ(child.report(), kEscapeKey);
}

TEST(ConsoleKeyboard, RawModeEndsWithTheKeyboard) {
  TerminalChild child([](int report) {
    {
      ConsoleKeyboard keyboard;
      say(report, 'r');
      nextKey(keyboard);
    }
    say(report, 'e');
  });
  ASSERT_EQ(child.report(), 'r');
  EXPECT_TRUE(child.isRaw());
  child.type("k");
  EXPECT_EQ(child.report(), 'e');
  EXPECT_FALSE(child.isRaw());
}

// Ctrl-C, Ctrl-\ and a terminate signal read as ESC; a second one ends the program at once, with
// the terminal put back.
TEST(ConsoleKeyboard, SignalsReadAsEscapeAndASecondOneRestoresTheTerminal) {
  for (const int number : {SIGINT, SIGQUIT, SIGTERM}) {
    TerminalChild child([](int report) {
      ConsoleKeyboard keyboard;
      say(report, 'r');
      say(report, nextKey(keyboard));
      for (;;) {
        ::pause();
      }
    });
    ASSERT_EQ(child.report(), 'r');
    child.signal(number);
    EXPECT_EQ(child.report(), kEscapeKey) << "signal " << number;
    EXPECT_TRUE(child.isRaw());
    child.signal(number);
    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << number;
    EXPECT_FALSE(child.isRaw()) << "signal " << number;
  }
}

// Ctrl-Z hands the terminal back as it was; going on puts it in raw mode again.
TEST(ConsoleKeyboard, StoppingGivesTheTerminalBackUntilTheJobGoesOn) {
  TerminalChild child([](int report) {
    ConsoleKeyboard keyboard;
    say(report, 'r');
    say(report, nextKey(keyboard));
  });
  ASSERT_EQ(child.report(), 'r');
  child.signal(SIGTSTP);
  ASSERT_TRUE(child.waitForStop());
  EXPECT_FALSE(child.isRaw());
  child.signal(SIGCONT);
  EXPECT_TRUE(child.becomes(true));
  child.type("k");
  EXPECT_EQ(child.report(), 'k');
}

// Where the program stands towards its terminal, which is its controlling terminal: in the
// foreground; started in the background (quillet ... > log &); sent there while it runs; started
// there and brought to the foreground (fg) after its first poll.
enum class Place { Foreground, StartedInBackground, SentToBackground, BroughtToForeground };

// What happened to the terminal, as bits of the exit status of the process that used it.
constexpr int kRawAtStart = 1;
constexpr int kRawAtEnd = 2;
constexpr int kCanonicalAfterwards = 4;
constexpr int kStopped = 100;  // stopped by the terminal (SIGTTOU, SIGTTIN)

struct Observed {
  int terminal = -1;
  std::string keys;  // the keys of three polls, as bytes; "-" where none was there
};

bool canonical(int fd) {
  termios mode{};
  return ::tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
}

void takeTheForeground() {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, nullptr);
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  ::sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
}

[[noreturn]] void useKeyboard(Place place, int keysOut) {
  if (place == Place::StartedInBackground || place == Place::BroughtToForeground) {
    ::setpgid(0, 0);
  }
  int terminal = 0;
  {
    ConsoleKeyboard keyboard;
    terminal |= canonical(STDIN_FILENO) ? 0 : kRawAtStart;
    if (place == Place::SentToBackground) {
      ::setpgid(0, 0);
    }
    for (int poll = 0; poll < 3; ++poll) {
      const auto key = keyboard.poll();
      const char byte = key ? static_cast<char>(*key) : '-';
      if (::write(keysOut, &byte, 1) != 1) {
        ::_exit(103);
      }
      if (place == Place::BroughtToForeground && poll == 0) {
        takeTheForeground();
      }
    }
    terminal |= canonical(STDIN_FILENO) ? 0 : kRawAtEnd;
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

// A program in the background must leave its terminal alone: changing the terminal's mode or
// reading from it would stop the program (Stopped (tty output)) and the run with it.
TEST(ConsoleKeyboard, LeavesTheTerminalAloneWhileInTheBackground) {
  struct Case {
    Place place;
    int terminal;
    std::string keys;
  };
  const std::string esc = "\x1b";
  const Case cases[] = {
      {Place::Foreground, kRawAtStart | kRawAtEnd | kCanonicalAfterwards, esc + "\n-"},
      {Place::StartedInBackground, kCanonicalAfterwards, "---"},
      {Place::SentToBackground, kRawAtStart | kRawAtEnd | kCanonicalAfterwards, "---"},
      {Place::BroughtToForeground, kRawAtEnd | kCanonicalAfterwards, "-" + esc + "\n"},
  };
  for (const auto& c : cases) {
    const Observed observed = observe(c.place, esc + "\n");
    EXPECT_EQ(observed.terminal, c.terminal) << "place " << static_cast<int>(c.place);
    EXPECT_EQ(observed.keys, c.keys) << "place " << static_cast<int>(c.place);
  }
}

}  // namespace
}  // namespace quillet
