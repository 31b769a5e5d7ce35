/*
 * Tests the three screens. MemoryScreen is checked for positioned writes, wrapping at column 80,
 * scrolling at row 25, bells and clearing. PlainScreen is checked for the log text it leaves on
 * its stream. AnsiScreen is checked for the exact bytes it sends and for the line end its
 * destructor adds.
 */
#include "platform/Screen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/testing/MemoryScreen.h"

namespace quillet {
namespace {

using testing::MemoryScreen;

TEST(MemoryScreen, WritesAtRowsAndColumnsWrapsAndScrolls) {
  MemoryScreen screen;
  screen.locate(4, 48);
  screen.write("Processing file 1 of 3");
  EXPECT_EQ(screen.at(4, 48, 22), "Processing file 1 of 3");
  screen.locate(6, 1);
  // 85 characters from column 1: 80 fill row 6 and the last 5 wrap into row 7.
  screen.write(std::string(85, 'x'));
  EXPECT_EQ(screen.row(6), std::string(80, 'x'));
  EXPECT_EQ(screen.row(7), "xxxxx");
  screen.locate(25, 1);
  // The line end at row 25 scrolls the screen by one row, so "bottom" is found in row 24 while the
  // cursor stays in row 25.
  screen.writeLine("bottom");
  EXPECT_EQ(screen.row(24), "bottom");
  EXPECT_EQ(screen.cursorRow(), 25);
  screen.bell();
  EXPECT_EQ(screen.bells(), 1);
  screen.clear();
  EXPECT_EQ(screen.text(), "");
}

TEST(PlainScreen, ReadsAsALog) {
  std::ostringstream out;
  std::ostringstream hints;
  {
    PlainScreen screen(out, hints);
    screen.clear();
    screen.writeLine("Quillet v3.0");
    screen.newLine();
    screen.locate(4, 48);
    // These 30 blanks never print: the next locate discards a pending line that is only blanks.
    screen.write(std::string(30, ' '));
    screen.locate(4, 48);
    screen.write("Processing file 1 of 2");
    // Seventeen rows of blank writeLine calls leave a single blank line after "Processing file 1
    // of 2".
    for (int row = 6; row <= 22; ++row) {  // clearing the work area
      screen.locate(row, 1);
      screen.writeLine(std::string(85, ' '));
    }
    screen.locate(6, 1);
    screen.write("Checking archive A.ZIP - Archive type is ");
    screen.write("ZIP");
    screen.newLine();
    // The first newLine ends the text line; the second prints one blank line.
    screen.newLine();
    screen.bell();
    screen.hint("Quote DOS paths for the shell.");
    // Left without a line end, so the destructor must print "Done.\n".
    screen.write("Done.");
  }
  EXPECT_EQ(out.str(),
            "Quillet v3.0\n\nProcessing file 1 of 2\n\nChecking archive A.ZIP - Archive type is "
            "ZIP\n\nDone.\n");
  EXPECT_EQ(hints.str(), "Quote DOS paths for the shell.\n");
}

TEST(AnsiScreen, SendsCursorSequences) {
  std::ostringstream out;
  std::ostringstream hints;
  AnsiScreen screen(out, hints);
  screen.clear();
  screen.locate(4, 48);
  screen.write("x");
  screen.newLine();
  screen.bell();
  screen.hint("beside the screen");
  // Clear and home, the cursor move to 4;48, the x, CRLF and the bell, in call order; the hint
  // goes only to its own stream.
  EXPECT_EQ(out.str(), "\x1b[2J\x1b[H\x1b[4;48Hx\r\n\a");
  EXPECT_EQ(hints.str(), "beside the screen\n");
}

// The help screen's last line has no line end; the shell's prompt must not be glued to it.
TEST(AnsiScreen, EndsAnOpenLineWhenTheProgramEnds) {
  struct Case {
    bool endLine;
    const char* expected;
  };
  // Both cases expect exactly one CRLF: the destructor adds it when the line was left open and
  // adds nothing when newLine already closed it.
  for (const auto& c : {Case{false, "as normal.\r\n"}, Case{true, "as normal.\r\n"}}) {
    std::ostringstream out;
    {
      AnsiScreen screen(out, out);
      screen.write("as normal.");
      if (c.endLine) {
        screen.newLine();
      }
    }
    EXPECT_EQ(out.str(), c.expected);
  }
  for (const int column : {1, 48}) {
    std::ostringstream out;
    {
      AnsiScreen screen(out, out);
      screen.write("x");
      screen.locate(9, column);
    }
    // Column 1 leaves the line closed, so no CRLF follows; column 48 leaves it open, so the
    // destructor appends one.
    EXPECT_EQ(out.str(), "x\x1b[9;" + std::to_string(column) + (column == 1 ? "H" : "H\r\n"));
  }
}

}  // namespace
}  // namespace quillet
