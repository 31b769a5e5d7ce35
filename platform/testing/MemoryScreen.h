#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Screen.h"

namespace quillet::testing {

// An in-memory screen whose rows and columns tests can read back.
class MemoryScreen : public Screen {
 public:
  MemoryScreen();
  void clear() override;
  void locate(int row, int column) override;
  void write(std::string_view text) override;
  void newLine() override;
  void bell() override { ++bells_; }
  void hint(std::string_view line) override { hints_ += std::string(line) + "\n"; }

  // The text of a row (1 to 25), trailing blanks removed.
  std::string row(int row) const;
  // The text that starts at row, column; `length` characters.
  std::string at(int row, int column, std::size_t length) const;
  // Every row, trailing blanks removed, joined with "\n"; trailing empty rows left out.
  std::string text() const;
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  int bells() const { return bells_; }
  int clears() const { return clears_; }
  // Everything ever written, line ends as "\n", for checks of order across clears and scrolling.
  const std::string& transcript() const { return transcript_; }
  // The hint lines, each ended by "\n".
  const std::string& hints() const { return hints_; }

 private:
  void scroll();
  std::array<std::string, kRows> cells_;
  int row_ = 1;
  int column_ = 1;
  int bells_ = 0;
  int clears_ = 0;
  std::string transcript_;
  std::string hints_;
};

}  // namespace quillet::testing
