#pragma once

#include <optional>

namespace quillet {

constexpr int kEscapeKey = 27;
// A key that is no character, such as a cursor or function key.
constexpr int kExtendedKey = 0;

// The keyboard buffer, read without waiting.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key typed, or nothing when none is waiting.
  virtual std::optional<int> poll() = 0;
};

// Standard input. On a terminal: raw mode for the life of the object, restored on every way out,
// signals included, and while the job is stopped; a cursor or function key reads as kExtendedKey.
// While the program is in the background: no key, and the terminal untouched (it would stop us);
// raw mode comes when it is brought to the foreground.
// From a pipe or a file: each poll takes the next byte, when one is there. An interrupt, quit or
// terminate signal reads as ESC; a second one restores the terminal and ends the program at once.
class ConsoleKeyboard : public Keyboard {
 public:
  ConsoleKeyboard();
  ~ConsoleKeyboard() override;
  ConsoleKeyboard(const ConsoleKeyboard&) = delete;
  ConsoleKeyboard& operator=(const ConsoleKeyboard&) = delete;
  std::optional<int> poll() override;

 private:
  int afterEscape();
  // A key read while telling ESC from the start of a key sequence.
  std::optional<int> held_;
};

// Puts the terminal back as it was, if raw mode changed it. Safe to call more than once.
void restoreTerminal();

// The exit status of a program that a second interrupt ends at once (0 unless set).
void setSecondInterruptStatus(int status);

}  // namespace quillet
