/*
 * Keeps a grid of kRows strings, each kColumns wide, with a 1-based cursor; write places
 * characters at the cursor, wraps to the next row and scrolls the top row away at the bottom.
 * Every written text and line end also goes to a transcript that clears and scrolls never touch,
 * so tests can check what was shown even after it left the grid. Readers of rows trim trailing
 * blanks.
 */
#include "platform/testing/MemoryScreen.h"

#include <algorithm>

namespace quillet::testing {

namespace {

std::string rightTrimmed(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

}  // namespace

MemoryScreen::MemoryScreen() {
  // Starting through clear fills the rows with blanks, so a new screen already counts one clear.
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
  // rotate moves row 1 to the end, where it is blanked.
  std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
  cells_.back().assign(kColumns, ' ');
}

void MemoryScreen::write(std::string_view text) {
  transcript_.append(text);
  for (char c : text) {
    // Wrapping waits for the next character, so a row filled to its last column leaves the cursor
    // at column kColumns + 1 until more text comes.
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

}  // namespace quillet::testing
