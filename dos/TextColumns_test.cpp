/*
 * Tests column ranges at and past the end of a line, and checks that trimming removes blanks only.
 */
#include "dos/TextColumns.h"

#include <gtest/gtest.h>

namespace quillet::dos {
namespace {

TEST(TextColumns, GivesWhatTheLineHoldsInARange) {
  EXPECT_EQ(columns("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(columns("ABCDEF", 5, 9), "EF");  // runs past the end
  EXPECT_EQ(columns("ABCDEF", 7, 2), "");
  EXPECT_EQ(columns("ABCDEF", 0, 2), "");
  EXPECT_EQ(columnsFrom("ABCDEF", 4), "DEF");
  // 33 blanks and column 34 is one past the end, so the result is empty rather than an exception.
  EXPECT_EQ(columnsFrom(std::string(33, ' '), 34), "");
  EXPECT_EQ(lastChars("ABCDEF", 2), "EF");
  EXPECT_EQ(lastChars("A", 2), "A");
}

TEST(TextColumns, TrimsBlanksOnly) {
  EXPECT_EQ(trimmed("  a b  "), "a b");
  EXPECT_EQ(leftTrimmed("  a  "), "a  ");
  EXPECT_EQ(rightTrimmed("  a  "), "  a");
  EXPECT_EQ(trimmed("    "), "");
  // Tabs are not blanks, so they stay.
  EXPECT_EQ(trimmed("\ta\t"), "\ta\t");
}

}  // namespace
}  // namespace quillet::dos
