/*
 * Tests the name rules in MemberName. Root matching is checked against both separators, trailing
 * separators, parent references, drive prefixes, extra suffixes and the empty name.
 * requireBareName is checked on accepted plain names, including one with a space, and on rejected
 * ones. baseNameOf is checked with mixed separators.
 */
#include "MemberName.h"

#include <gtest/gtest.h>

#include "DosarcError.h"

namespace dosarc {
namespace {

TEST(MemberName, OnlyRootMembersOfTheNameMatchInAnyCase) {
  struct Case {
    const char* stored;
    bool matches;
  };
  // "FILE_ID.DIZ/" matches because its trailing separator is removed. "FILE_ID.DIZ.BAK" and
  // "FILE_ID.DI" fail only on length.
  const Case cases[] = {
      {"FILE_ID.DIZ", true},      {"file_id.diz", true},
      {"File_Id.Diz", true},      {"FILE_ID.DIZ/", true},
      {"sub/FILE_ID.DIZ", false}, {"sub\\FILE_ID.DIZ", false},
      {"../FILE_ID.DIZ", false},  {"..\\FILE_ID.DIZ", false},
      {"/FILE_ID.DIZ", false},    {"C:FILE_ID.DIZ", false},
      {"C:\\FILE_ID.DIZ", false}, {"FILE_ID.DIZ.BAK", false},
      {"FILE_ID.DI", false},      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isRootMemberNamed(c.stored, "FILE_ID.DIZ"), c.matches) << c.stored;
  }
}

TEST(MemberName, BareNamesOnly) {
  for (const char* good : {"FILE_ID.DIZ", "DESC.SDI", "a b.txt"}) {
    EXPECT_NO_THROW(requireBareName(good)) << good;
  }
  // "C:X" fails on ':', "new\nline" on a byte below 0x20, and the last three cases on their first
  // character.
  for (const char* bad : {"", ".", "..", "../X", "a/b", "a\\b", "C:X", "*.DIZ", "FILE?.DIZ", "-e",
                          "!list", "@list", "new\nline"}) {
    EXPECT_THROW(requireBareName(bad), DosarcError) << bad;
  }
}

TEST(MemberName, BaseNameAfterEitherSeparator) {
  EXPECT_EQ(baseNameOf("a/b\\C.TXT"), "C.TXT");
  EXPECT_EQ(baseNameOf("C.TXT"), "C.TXT");
}

}  // namespace
}  // namespace dosarc
