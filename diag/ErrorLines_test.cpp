/*
 * Checks errorLinesFor against every DOS error number the switch names and a few it does not,
 * comparing both report lines.
 */
#include "diag/ErrorLines.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(ErrorLines, NameTheFileAsTheTableSays) {
  struct Case {
    int number;
    std::string screen;
    std::string file;  // empty: as on the screen
  };
  const std::string f = "C:\\QUILLET\\FILE_ID.DIZ";
  // The last three numbers take the default branch. Their expected text shows a leading blank
  // before a non-negative number, and a trailing blank in every case.
  const Case cases[] = {
      {52, f + " --- Bad file name or number!", ""},
      {53, f + " --- not found!", ""},
      {54, f + " --- Bad file mode!", ""},
      {55, f + " --- Already open!", f + " --- Already open"},
      {58, f + " --- Already exists!", ""},
      {61, f + " --- Disk Full!", ""},
      {62, "Input past end reading file " + f, ""},
      {64, f + " --- Bad file name!; Err 64", ""},
      {71, f + " --- Disk not ready!", ""},
      {72, f + " --- Disk Media error!", ""},
      {74, "Cannot rename " + f + " to another drive!", ""},
      {75, f + " --- Path/File access error!", ""},
      {76, f + " --- Path not found!", ""},
      {6, "Program error =  6 ", ""},
      {67, "Program error =  67 ", ""},
      {-3, "Program error = -3 ", ""},
  };
  for (const auto& c : cases) {
    const ErrorLines lines = errorLinesFor(c.number, f);
    EXPECT_EQ(lines.screen, c.screen) << c.number;
    EXPECT_EQ(lines.file, c.file.empty() ? c.screen : c.file) << c.number;
  }
  // An empty file name gets no special handling: the fixed suffix is returned with nothing before
  // it.
  EXPECT_EQ(errorLinesFor(53, "").screen, " --- not found!");
}

}  // namespace
}  // namespace quillet
