/*
 * Runs table-driven checks of the 8.3 wildcard and name rules, then of path splitting, normalizing
 * and the directory/name split. Each failure message names the input that failed.
 */
#include "platform/DosPath.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(DosWildcard, FollowsTheEightThreeRules) {
  const WildcardCase cases[] = {
      {"*.*", "TEST.ZIP", true},
      {"*.*", "README", true},  // "*.*" also takes names without an extension
      {"*", "README", true},
      {"*", "TEST.ZIP", false},  // "*" alone is the name part only
      {"*.ZIP", "TEST.ZIP", true},
      {"*.ZIP", "TEST.ARJ", false},
      {"*.ZIP", "ZIP", false},
      {"T*.Z*", "TEST.ZIP", true},
      {"T*.Z*", "ATEST.ZIP", false},
      {"A*B.ZIP", "AXXXX.ZIP", true},  // text after "*" in a part is ignored, as DOS does
      {"????.ZIP", "TEST.ZIP", true},
      {"????.ZIP", "TES.ZIP", true},  // "?" also matches the end of the name
      {"????.ZIP", "TESTS.ZIP", false},
      {"TEST.?", "TEST", true},
      {"TEST.?", "TEST.Z", true},
      {"TEST.?", "TEST.ZI", false},
      {"TEST.ZIP", "TEST.ZIP", true},
      {"TEST.ZIP", "TEST.ZIX", false},
      {"*.", "README", true},
      {"*.", "A.B", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchesDosWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

TEST(DosName, AcceptsOnlyEightThreeNames) {
  for (const char* good : {"A", "TEST.ZIP", "12345678.123", "README", "FILE_ID.DIZ", "A-B.$$$"}) {
    EXPECT_TRUE(isValidDosName(good)) << good;
  }
  // Each bad name breaks one rule: "123456789" has nine name characters and "A.1234" four
  // extension ones. ".PROFILE" and "X." have an empty part, and "MY FILE" holds a blank. The rest
  // hold a forbidden character or a second dot.
  for (const char* bad : {"", ".", "..", "123456789", "A.1234", "A.B.C", "MY FILE", ".PROFILE",
                          "A*", "A?B", "A\\B", "A/B", "A:B", "X."}) {
    EXPECT_FALSE(isValidDosName(bad)) << bad;
  }
}

TEST(DosPathText, SplitsDriveRootAndComponents) {
  const auto full = splitDosPath("c:\\UPLOAD\\TEST.ZIP");
  EXPECT_EQ(full.drive, 'C');
  EXPECT_TRUE(full.rooted);
  EXPECT_EQ(full.components, (std::vector<std::string>{"UPLOAD", "TEST.ZIP"}));

  const auto relative = splitDosPath("QUILLET");
  EXPECT_EQ(relative.drive, 0);
  EXPECT_FALSE(relative.rooted);

  // The explicit length of 14 keeps the embedded NUL in the string, so splitDosPath itself has to
  // cut the text there.
  const auto withNul = splitDosPath(std::string("C:\\BBS\0garbage", 14));
  EXPECT_EQ(withNul.components, (std::vector<std::string>{"BBS"}));

  const auto root = splitDosPath("D:\\");
  EXPECT_TRUE(root.rooted);
  EXPECT_TRUE(root.components.empty());
}

TEST(DosPathText, DotDotStopsAtTheRoot) {
  EXPECT_EQ(normalizeComponents({"A", "B"}, {"..", "C"}), (std::vector<std::string>{"A", "C"}));
  // The first ".." pops "A", and the next two find nothing left and stay at the root, so only
  // "ETC" remains.
  EXPECT_EQ(normalizeComponents({"A"}, {"..", "..", "..", "ETC"}),
            (std::vector<std::string>{"ETC"}));
  EXPECT_EQ(normalizeComponents({}, {".", "X", "."}), (std::vector<std::string>{"X"}));
}

TEST(DosPath, DirectoryAndNameSplitAtTheLastBackslash) {
  EXPECT_EQ(directoryPart("C:\\UPLOAD\\NEW\\*.ZIP"), "C:\\UPLOAD\\NEW\\");
  EXPECT_EQ(fileNamePart("C:\\UPLOAD\\NEW\\*.ZIP"), "*.ZIP");
  EXPECT_EQ(directoryPart("C:\\A.ZIP"), "C:\\");
  EXPECT_EQ(directoryPart("A.ZIP"), "");
  EXPECT_EQ(fileNamePart("A.ZIP"), "A.ZIP");
  // A trailing backslash leaves an empty file name.
  EXPECT_EQ(fileNamePart("C:\\UP\\"), "");
}

}  // namespace
}  // namespace quillet
