#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace quillet {

// The 80-column text screen: rows 1 to 25, columns 1 to 80.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  virtual ~Screen() = default;
  // Clears the screen and puts the cursor at row 1, column 1.
  virtual void clear() = 0;
  virtual void locate(int row, int column) = 0;
  // Writes text at the cursor, without a line end; text past column 80 goes on in the next row.
  virtual void write(std::string_view text) = 0;
  // Ends the line: the cursor goes to column 1 of the next row (the screen scrolls at the bottom).
  virtual void newLine() = 0;
  virtual void bell() = 0;
  // A line of help for the operator beside the screen, on standard error: what the DOS texts on
  // the screen cannot say about the host. The screen itself does not change.
  virtual void hint(std::string_view line) = 0;

  void writeLine(std::string_view text) {
    write(text);
    newLine();
  }
};

// A terminal: ANSI sequences for clearing and cursor positions.
class AnsiScreen : public Screen {
 public:
  AnsiScreen(std::ostream& out, std::ostream& hints) : out_(out), hints_(hints) {}
  // Ends a line left open, so that what the terminal shows next starts on a line of its own.
  ~AnsiScreen() override;
  AnsiScreen(const AnsiScreen&) = delete;
  AnsiScreen& operator=(const AnsiScreen&) = delete;
  void clear() override;
  void locate(int row, int column) override;
  void write(std::string_view text) override;
  void newLine() override;
  void bell() override;
  void hint(std::string_view line) override;

 private:
  std::ostream& out_;
  std::ostream& hints_;
  bool lineOpen_ = false;  // the cursor stands after column 1
};

// Standard output that is not a terminal: plain text that reads as a log. Each line appears once,
// in order; moving the cursor ends the line being written; runs of blank lines shrink to one; the
// bell and clearing print nothing.
class PlainScreen : public Screen {
 public:
  PlainScreen(std::ostream& out, std::ostream& hints) : out_(out), hints_(hints) {}
  ~PlainScreen() override;
  void clear() override;
  void locate(int row, int column) override;
  void write(std::string_view text) override;
  void newLine() override;
  void bell() override {}
  void hint(std::string_view line) override;

 private:
  void endLine();
  std::ostream& out_;
  std::ostream& hints_;
  std::string line_;
  bool lastWasBlank_ = true;
};

// The screen for standard output: ANSI on a terminal, plain text otherwise, when TERM is dumb, or
// when the terminal is smaller than 80 x 25.
std::unique_ptr<Screen> makeConsoleScreen();

}  // namespace quillet
