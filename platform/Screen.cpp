/*
 * Two console screens sit behind the Screen interface. AnsiScreen sends clear and cursor sequences
 * straight to its stream and tracks whether the cursor stands past column 1, so that its
 * destructor can end an open line. PlainScreen holds the current line in line_ and prints it only
 * when a line ends, the cursor moves or the screen clears. It trims trailing blanks and shrinks
 * runs of blank lines to one. makeConsoleScreen picks between the two from isatty, TERM and the
 * window size. Both send hints to a second stream.
 */
#include "platform/Screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace quillet {

namespace {

// Cuts trailing spaces only: "ab  " gives "ab", and an empty or all-space text gives an empty
// string.
std::string rightTrimmed(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

}  // namespace

AnsiScreen::~AnsiScreen() {
  if (lineOpen_) {
    newLine();
  }
}

void AnsiScreen::clear() {
  out_ << "\x1b[2J\x1b[H" << std::flush;
  lineOpen_ = false;
}

// Column 1 counts as a fresh line, so after locate(9, 1) the destructor adds no line end, while
// locate(9, 48) leaves the line open.
void AnsiScreen::locate(int row, int column) {
  out_ << "\x1b[" << row << ';' << column << 'H';
  lineOpen_ = column != 1;
}

void AnsiScreen::write(std::string_view text) {
  out_ << text << std::flush;
  // An empty write leaves the flag as it was, so it never opens a line by itself.
  lineOpen_ = lineOpen_ || !text.empty();
}

void AnsiScreen::newLine() {
  out_ << "\r\n" << std::flush;
  lineOpen_ = false;
}

void AnsiScreen::bell() {
  out_ << '\a' << std::flush;
}

void AnsiScreen::hint(std::string_view line) {
  hints_ << line << std::endl;
}

PlainScreen::~PlainScreen() {
  // Pending text that is only blanks is dropped at the end rather than printed as a blank line.
  if (!rightTrimmed(line_).empty()) {
    endLine();
  }
  out_ << std::flush;
}

void PlainScreen::endLine() {
  const std::string text = rightTrimmed(line_);
  line_.clear();
  // lastWasBlank_ starts true, so blank lines before the first text print nothing; after that,
  // each run of blank lines prints one.
  if (text.empty()) {
    if (lastWasBlank_) {
      return;
    }
    lastWasBlank_ = true;
  } else {
    lastWasBlank_ = false;
  }
  out_ << text << '\n' << std::flush;
}

void PlainScreen::clear() {
  // Blanks written to wipe an area are discarded here and in locate; only newLine can print a
  // blank line.
  if (!rightTrimmed(line_).empty()) {
    endLine();
  }
  line_.clear();
}

void PlainScreen::locate(int, int) {
  if (!rightTrimmed(line_).empty()) {
    endLine();
  }
  line_.clear();
}

void PlainScreen::write(std::string_view text) {
  line_.append(text);
}

void PlainScreen::newLine() {
  endLine();
}

void PlainScreen::hint(std::string_view line) {
  // Lines already ended reach out_ before the hint; text still in line_ stays pending.
  out_ << std::flush;
  hints_ << line << std::endl;
}

namespace {

// A terminal that says it has fewer than 80 columns or 25 rows cannot show the screen; one that
// says nothing of its size is taken at its word.
bool tooSmall(int fd) {
  winsize size{};
  // A failed query or a zero size means the size is unknown, and the terminal is accepted.
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return false;
  }
  return size.ws_col < Screen::kColumns || size.ws_row < Screen::kRows;
}

}  // namespace

std::unique_ptr<Screen> makeConsoleScreen() {
  const char* term = std::getenv("TERM");
  // nullptr is tested first, so the string_view and the dereference only ever see a real string.
  const bool dumb = term == nullptr || std::string_view(term) == "dumb" || *term == '\0';
  if (::isatty(STDOUT_FILENO) && !dumb && !tooSmall(STDOUT_FILENO)) {
    return std::make_unique<AnsiScreen>(std::cout, std::cerr);
  }
  return std::make_unique<PlainScreen>(std::cout, std::cerr);
}

}  // namespace quillet
