/*
 * Tests parsing of QUILLET_DRIVES text against real temporary directories, the operator message of
 * each refusal, and the longest-match lookup of host paths.
 */
#include "platform/DriveMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/testing/TempDrive.h"

namespace quillet {
namespace {

using testing::TempDirectory;

TEST(DriveMap, ParsesLettersAndDirectories) {
  TempDirectory c;
  TempDirectory d;
  // This one value covers a lower-case letter, the "D:=" spelling, a blank after ';' and a
  // trailing ';'.
  const auto map = DriveMap::parse("c=" + c.path() + "; D:=" + d.path() + ";");
  ASSERT_NE(map.root('C'), nullptr);
  EXPECT_EQ(*map.root('C'), c.path());
  EXPECT_EQ(*map.root('D'), d.path());
  EXPECT_EQ(map.root('E'), nullptr);
  EXPECT_EQ(map.letters(), (std::vector<char>{'C', 'D'}));
}

TEST(DriveMap, RejectsMalformedValues) {
  TempDirectory c;
  // In order: nothing mapped, no '=', a two-letter drive, a digit drive, a relative directory, a
  // missing directory, and C mapped twice.
  const std::vector<std::string> bad_values = {"",
                                               "C",
                                               "CC=" + c.path(),
                                               "1=" + c.path(),
                                               "C=relative/dir",
                                               "C=" + c.path() + "/missing",
                                               "C=" + c.path() + ";C=" + c.path()};
  for (const auto& bad : bad_values) {
    EXPECT_THROW(DriveMap::parse(bad), std::invalid_argument) << bad;
  }
}

TEST(DriveMap, SaysWhatIsWrong) {
  TempDirectory c;
  const std::string file = c.path() + "/FILE";
  testing::writeHostFile(file, "x");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C=" + c.path() + "/missing", "C:, " + c.path() + "/missing, does not exist"},
      {"C=" + file, "C:, " + file + ", is not a directory"},
      {"C=relative/dir", "drive C: needs an absolute directory, not 'relative/dir'"},
      {"1=" + c.path(), "'1=" + c.path() + "' is not of the form LETTER=/host/directory"},
  };
  for (const auto& [value, message] : cases) {
    try {
      DriveMap::parse(value);
      ADD_FAILURE() << value;
    } catch (const std::invalid_argument& error) {
      // Only a part of the message is required, so the "QUILLET_DRIVES:" prefix and the rest of
      // the wording are left free.
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

TEST(DriveMap, LocatesHostPathsByLongestMatch) {
  TempDirectory c;
  const std::string inner = c.path() + "/BBS";
  std::filesystem::create_directories(inner + "/UPLOAD");
  // E's root lies inside C's, so both roots hold inner + "/UPLOAD"; E has the longer root, wins,
  // and leaves one component.
  const auto map = DriveMap::parse("C=" + c.path() + ";E=" + inner);
  const auto found = map.locate(inner + "/UPLOAD");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->drive, 'E');
  EXPECT_EQ(found->components, (std::vector<std::string>{"UPLOAD"}));
  // A path outside every root locates nothing.
  EXPECT_FALSE(map.locate("/nowhere/else"));
}

}  // namespace
}  // namespace quillet
