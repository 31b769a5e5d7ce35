/*
 * Checks the command-tail helpers against tables of inputs: how the raw form is cut, upper-cased
 * and stripped of leading blanks, how trimming works, and how splitPaths picks its first two
 * tokens.
 */
#include "run/CommandLine.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(CommandLine, RawLineIsUpperCaseWithoutLeadingBlanksAndStopsAtCrOrNul) {
  struct Case {
    std::string tail;
    std::string raw;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"  c:\\up\\*.zip c:\\pcb\\dir /wkd:  ", "C:\\UP\\*.ZIP C:\\PCB\\DIR /WKD:  "},
      {"a.zip b\rc", "A.ZIP B"},
      {std::string("a.zip\0 /nl", 10), "A.ZIP"},
      {"\xe4ndern /fmt:'@f1'", "\xe4NDERN /FMT:'@F1'"},  // only a to z change
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rawCommandLine(c.tail), c.raw) << c.tail;
  }
  EXPECT_EQ(trimmedCommandLine("A B  "), "A B");
  EXPECT_EQ(trimmedCommandLine("   "), "");
}

TEST(CommandLine, TheFirstTwoBlankSeparatedTokensAreThePaths) {
  struct Case {
    std::string line;
    bool split;
    std::string archiveSpec;
    std::string dirFile;
  };
  const Case cases[] = {
      {"C:\\UP\\A.ZIP", false, "", ""},
      {"C:\\UP\\A.ZIP C:\\PCB\\DIR", true, "C:\\UP\\A.ZIP", "C:\\PCB\\DIR"},
      {"C:\\UP\\A.ZIP C:\\PCB\\DIR /NL /INFO", true, "C:\\UP\\A.ZIP", "C:\\PCB\\DIR"},
      {"C:\\UP\\A.ZIP  C:\\PCB\\DIR", true, "C:\\UP\\A.ZIP", ""},  // two blanks: empty DIR file
      {"/NL C:\\UP\\A.ZIP C:\\PCB\\DIR", true, "/NL", "C:\\UP\\A.ZIP"},
  };
  for (const auto& c : cases) {
    const auto paths = splitPaths(c.line);
    // ASSERT ends the test on a wrong split, so the fields of an empty optional are never read.
    ASSERT_EQ(paths.has_value(), c.split) << c.line;
    if (paths) {
      EXPECT_EQ(paths->archiveSpec, c.archiveSpec) << c.line;
      EXPECT_EQ(paths->dirFile, c.dirFile) << c.line;
    }
  }
}

}  // namespace
}  // namespace quillet
