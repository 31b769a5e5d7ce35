#pragma once

#include <deque>
#include <optional>

namespace quillet {

constexpr int kEscapeKey = 27;

// The keyboard buffer, read without waiting.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key typed, or nothing when none is waiting.
  virtual std::optional<int> poll() = 0;
};

// Keys given in advance, for tests.
class ScriptedKeyboard : public Keyboard {
 public:
  void type(int key) { keys_.push_back(key); }
  std::optional<int> poll() override {
    if (keys_.empty()) {
      return std::nullopt;
    }
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<int> keys_;
};

// Standard input. On a terminal: raw mode for the life of the object, restored on every way out,
// signals included; while the program is in the background, no key and the terminal untouched
// (the terminal would stop it); arrow and function keys, which a terminal sends as escape
// sequences, read as one key that is not ESC. From a pipe or a file: each poll takes the next byte,
// when one is there. An interrupt or terminate signal reads as ESC; a second one restores the
// terminal and ends the program at once.
class ConsoleKeyboard : public Keyboard {
 public:
  ConsoleKeyboard();
  ~ConsoleKeyboard() override;
  ConsoleKeyboard(const ConsoleKeyboard&) = delete;
  ConsoleKeyboard& operator=(const ConsoleKeyboard&) = delete;
  std::optional<int> poll() override;

 private:
  int keyAfterEscape();
  std::optional<int> pending_;  // a key read while telling ESC from an escape sequence
};

// Puts the terminal back as it was, if raw mode changed it. Safe to call more than once.
void restoreTerminal();

}  // namespace quillet
