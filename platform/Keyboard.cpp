#include "platform/Keyboard.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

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

void enterRawMode() {
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) {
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

}  // namespace

void restoreTerminal() {
  if (terminalIsRaw) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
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
  if (!inputWaiting()) {
    return std::nullopt;
  }
  unsigned char byte = 0;
  if (::read(STDIN_FILENO, &byte, 1) != 1) {
    return std::nullopt;
  }
  return byte;
}

}  // namespace quillet
