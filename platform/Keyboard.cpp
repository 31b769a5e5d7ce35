#include "platform/Keyboard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace quillet {

namespace {

// State the signal handlers share with the keyboard: plain values a handler may touch.
termios savedTerminal{};
termios rawTerminal{};
volatile sig_atomic_t terminalIsRaw = 0;
// Standard input is a terminal: raw mode whenever the program is in the foreground.
volatile sig_atomic_t rawWanted = 0;
volatile sig_atomic_t interruptsSeen = 0;
volatile sig_atomic_t secondInterruptStatus = 0;
bool interruptPending = false;
int interruptsReported = 0;

void onSignal(int) {
  interruptsSeen = interruptsSeen + 1;
  if (interruptsSeen >= 2) {
    restoreTerminal();
    ::_exit(secondInterruptStatus);
  }
}

void onStop(int);

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

void installSignalHandlers() {
  for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    handle(signal, onSignal);
  }
  handle(SIGTSTP, onStop);
  // Output piped into a program that ends early must not kill the run before its clean-up: a
  // write to the closed pipe then simply fails.
  handle(SIGPIPE, SIG_IGN);
}

// A process that is not in its terminal's foreground group (started with "&", or sent there by
// Ctrl-Z and bg) is stopped by the terminal when it changes the terminal's mode or reads from it.
bool inBackground() {
  const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
  return foreground > 0 && foreground != ::getpgrp();
}

bool applyRawMode() {
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &rawTerminal) != 0) {
    return false;
  }
  terminalIsRaw = 1;
  return true;
}

// Ctrl-Z: the shell gets its terminal back while the job is stopped, and raw mode returns with
// the job.
void onStop(int) {
  const int interruptedErrno = errno;
  const bool wasRaw = terminalIsRaw != 0;
  restoreTerminal();
  handle(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);
  handle(SIGTSTP, onStop);
  if (wasRaw && !inBackground()) {
    applyRawMode();
  }
  errno = interruptedErrno;
}

void enterRawMode() {
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
    return;
  }
  rawTerminal = savedTerminal;
  rawTerminal.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  rawTerminal.c_cc[VMIN] = 0;
  rawTerminal.c_cc[VTIME] = 0;
  rawWanted = 1;
  std::atexit(restoreTerminal);
  if (!inBackground()) {
    applyRawMode();
  }
}

bool inputWaiting() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP)) != 0;
}

std::optional<unsigned char> waitingByte() {
  unsigned char byte = 0;
  if (!inputWaiting() || ::read(STDIN_FILENO, &byte, 1) != 1) {
    return std::nullopt;
  }
  return byte;
}

// The bytes of a control sequence after "ESC [": parameters and intermediates up to the final
// byte, as far as they have arrived.
void skipControlSequence() {
  while (const auto byte = waitingByte()) {
    if (*byte >= 0x40 && *byte <= 0x7E) {
      return;
    }
  }
}

}  // namespace

void restoreTerminal() {
  if (terminalIsRaw) {
    // Also from the background: with SIGTTOU held back the terminal takes the change instead of
    // stopping the program on its way out.
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &before);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    terminalIsRaw = 0;
  }
}

void setSecondInterruptStatus(int status) {
  secondInterruptStatus = status;
}

ConsoleKeyboard::ConsoleKeyboard() {
  installSignalHandlers();
  enterRawMode();
}

ConsoleKeyboard::~ConsoleKeyboard() {
  rawWanted = 0;
  restoreTerminal();
}

std::optional<int> ConsoleKeyboard::poll() {
  if (interruptsSeen > interruptsReported) {
    interruptsReported = interruptsSeen;
    interruptPending = true;
  }
  if (interruptPending) {
    return kEscapeKey;
  }
  if (held_) {
    return std::exchange(held_, std::nullopt);
  }
  if (inBackground()) {
    return std::nullopt;
  }
  if (rawWanted && !terminalIsRaw) {
    applyRawMode();  // back in the foreground (fg)
  }
  const auto byte = waitingByte();
  if (!byte) {
    return std::nullopt;
  }
  if (*byte == kEscapeKey && terminalIsRaw) {
    return afterEscape();
  }
  return *byte;
}

// A terminal sends a cursor or function key as ESC and "[" or "O" and more, all at once; DOS gave
// such keys as extended codes, which never stop a run. A lone ESC is the key itself.
int ConsoleKeyboard::afterEscape() {
  const auto next = waitingByte();
  if (next == '[') {
    skipControlSequence();
    return kExtendedKey;
  }
  if (next == 'O') {
    waitingByte();
    return kExtendedKey;
  }
  if (next) {
    held_ = *next;
  }
  return kEscapeKey;
}

}  // namespace quillet
