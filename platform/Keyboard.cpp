#include "platform/Keyboard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <utility>

namespace quillet {

namespace {

// State the signal handlers share with the keyboard: plain values a handler may touch.
termios savedTerminal{};
volatile sig_atomic_t terminalIsRaw = 0;
volatile sig_atomic_t interruptsSeen = 0;
bool interruptPending = false;
int interruptsReported = 0;

void onSignal(int) {
  interruptsSeen = interruptsSeen + 1;
  if (interruptsSeen >= 2) {
    restoreTerminal();
    ::_exit(0);  // every way out of the program ends with status 0
  }
}

void installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

// A process that is not in its terminal's foreground group (started with "&", or sent there by
// Ctrl-Z and bg) is stopped by the terminal when it changes the terminal's mode or reads from it.
bool inBackground() {
  const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
  return foreground > 0 && foreground != ::getpgrp();
}

void enterRawMode() {
  if (!::isatty(STDIN_FILENO) || inBackground() || ::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
    return;
  }
  termios raw = savedTerminal;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    terminalIsRaw = 1;
    std::atexit(restoreTerminal);
  }
}

bool inputWaiting() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP)) != 0;
}

// The bytes of one key's escape sequence come together; a lone ESC is followed by nothing.
constexpr int kSequenceWaitMs = 30;
// What DOS reads first for a key without a character of its own (arrows, function keys).
constexpr int kExtendedKey = 0;

std::optional<unsigned char> readByte(int waitMs) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  unsigned char byte = 0;
  if (::poll(&input, 1, waitMs) <= 0 || (input.revents & POLLIN) == 0 ||
      ::read(STDIN_FILENO, &byte, 1) != 1) {
    return std::nullopt;
  }
  return byte;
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

ConsoleKeyboard::ConsoleKeyboard() {
  installSignalHandlers();
  enterRawMode();
}

ConsoleKeyboard::~ConsoleKeyboard() {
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
  if (pending_) {
    return std::exchange(pending_, std::nullopt);
  }
  if (inBackground() || !inputWaiting()) {
    return std::nullopt;
  }
  const auto byte = readByte(0);
  if (byte == kEscapeKey && terminalIsRaw) {
    return keyAfterEscape();
  }
  return byte;
}

// A terminal sends arrow and function keys as ESC "[" ... or ESC "O" x, where DOS had keys without
// an ESC in them; such a key is read whole, as one key that is not ESC.
int ConsoleKeyboard::keyAfterEscape() {
  const auto next = readByte(kSequenceWaitMs);
  if (next == '[') {
    for (auto byte = readByte(kSequenceWaitMs); byte && (*byte < 0x40 || *byte > 0x7e);
         byte = readByte(kSequenceWaitMs)) {
    }
    return kExtendedKey;
  }
  if (next == 'O') {
    readByte(kSequenceWaitMs);
    return kExtendedKey;
  }
  if (next) {
    pending_ = *next;
  }
  return kEscapeKey;
}

}  // namespace quillet
