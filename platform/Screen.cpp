#include "platform/Screen.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace quillet {

namespace {

std::string rightTrimmed(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

}  // namespace

MemoryScreen::MemoryScreen() {
  clear();
}

void MemoryScreen::clear() {
  for (auto& line : cells_) {
    line.assign(kColumns, ' ');
  }
  row_ = 1;
  column_ = 1;
  ++clears_;
}

void MemoryScreen::locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void MemoryScreen::scroll() {
  std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
  cells_.back().assign(kColumns, ' ');
}

void MemoryScreen::write(std::string_view text) {
  transcript_.append(text);
  for (char c : text) {
    if (column_ > kColumns) {
      column_ = 1;
      if (row_ == kRows) {
        scroll();
      } else {
        ++row_;
      }
    }
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = c;
    ++column_;
  }
}

void MemoryScreen::newLine() {
  transcript_.push_back('\n');
  column_ = 1;
  if (row_ == kRows) {
    scroll();
  } else {
    ++row_;
  }
}

std::string MemoryScreen::row(int row) const {
  return rightTrimmed(cells_.at(static_cast<std::size_t>(row - 1)));
}

std::string MemoryScreen::at(int row, int column, std::size_t length) const {
  return cells_.at(static_cast<std::size_t>(row - 1))
      .substr(static_cast<std::size_t>(column - 1), length);
}

std::string MemoryScreen::text() const {
  std::string out;
  std::size_t lastUsed = 0;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (!rightTrimmed(cells_[i]).empty()) {
      lastUsed = i + 1;
    }
  }
  for (std::size_t i = 0; i < lastUsed; ++i) {
    out += rightTrimmed(cells_[i]);
    out += '\n';
  }
  return out;
}

AnsiScreen::~AnsiScreen() {
  if (lineOpen_) {
    newLine();
  }
}

void AnsiScreen::clear() {
  out_ << "\x1b[2J\x1b[H" << std::flush;
  lineOpen_ = false;
}

void AnsiScreen::locate(int row, int column) {
  out_ << "\x1b[" << row << ';' << column << 'H';
  lineOpen_ = column != 1;
}

void AnsiScreen::write(std::string_view text) {
  out_ << text << std::flush;
  lineOpen_ = lineOpen_ || !text.empty();
}

void AnsiScreen::newLine() {
  out_ << "\r\n" << std::flush;
  lineOpen_ = false;
}

void AnsiScreen::bell() {
  out_ << '\a' << std::flush;
}

PlainScreen::~PlainScreen() {
  if (!rightTrimmed(line_).empty()) {
    endLine();
  }
  out_ << std::flush;
}

void PlainScreen::endLine() {
  const std::string text = rightTrimmed(line_);
  line_.clear();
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

std::unique_ptr<Screen> makeConsoleScreen() {
  const char* term = std::getenv("TERM");
  const bool dumb = term == nullptr || std::string_view(term) == "dumb" || *term == '\0';
  if (::isatty(STDOUT_FILENO) && !dumb) {
    return std::make_unique<AnsiScreen>(std::cout);
  }
  return std::make_unique<PlainScreen>(std::cout);
}

}  // namespace quillet
