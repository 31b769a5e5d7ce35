/*
 * Tests FILELIST on a temporary drive. It checks that directories are left out, that names come
 * back upper case and in order, that no match leaves the list as it was, and the 79/80-character
 * limit. It also tests STRSORT on small fixed cases and on a large shuffled list checked against
 * std::sort.
 */
#include "dos/FileList.h"

#include <gtest/gtest.h>

#include "platform/DosError.h"
#include "platform/testing/TempDrive.h"

namespace quillet::dos {
namespace {

using Names = std::vector<std::string>;

TEST(FileList, ExpandsToFileNamesOnly) {
  testing::TempDrive drive;
  drive.put("UPLOAD/test.zip", "x");
  drive.put("UPLOAD/HID.ARJ", "x");
  drive.put("UPLOAD/README", "x");
  drive.makeDirectory("UPLOAD/NEW");
  Names list = {"C:\\UPLOAD\\*.*"};
  EXPECT_EQ(FILELIST(drive.fs(), list), 3);
  // test.zip comes back as TEST.ZIP, and the directory NEW does not appear.
  EXPECT_EQ(list, (Names{"HID.ARJ", "README", "TEST.ZIP"}));

  Names none = {"C:\\UPLOAD\\*.LZH"};
  EXPECT_EQ(FILELIST(drive.fs(), none), 0);
  EXPECT_EQ(none, (Names{"C:\\UPLOAD\\*.LZH"}));
}

TEST(FileList, RefusesOverlongSpecifications) {
  testing::TempDrive drive;
  // "C:\\" plus 76 letters is 79 characters, at the limit, so the call returns 0 because nothing
  // matches. 77 letters make 80 characters, which raises.
  Names list = {"C:\\" + std::string(76, 'A')};
  EXPECT_EQ(FILELIST(drive.fs(), list), 0);
  list = {"C:\\" + std::string(77, 'A')};
  try {
    FILELIST(drive.fs(), list);
    FAIL() << "an 80-character specification was taken";
  } catch (const DosError& error) {
    // The bad-file-name error carries number 64.
    EXPECT_EQ(error.number(), 64);
  }
}

TEST(StrSort, OrdersByUnsignedBytes) {
  struct Case {
    Names input;
    int direction;
    Names sorted;
  };
  // Byte order puts 'Z' (5Ah) before 'a' (61h), and 0xE9 after 'z' because bytes compare unsigned.
  // Duplicates and empty strings must sort without trouble.
  const Case cases[] = {
      {{"B.ZIP", "AB.ZIP", "A.ZIP"}, 0, {"A.ZIP", "AB.ZIP", "B.ZIP"}},
      {{"B.ZIP", "AB.ZIP", "A.ZIP"}, 1, {"B.ZIP", "AB.ZIP", "A.ZIP"}},
      {{"ABCD", "ABC"}, 0, {"ABC", "ABCD"}},
      {{"a.zip", "Z.ZIP"}, 0, {"Z.ZIP", "a.zip"}},
      {{"\xe9", "z"}, 0, {"z", "\xe9"}},
      {{"X"}, 0, {"X"}},
      {{"Q", "Q", "Q"}, 0, {"Q", "Q", "Q"}},
      {{"", "930723", "", "920102", "921231"}, 0, {"", "", "920102", "921231", "930723"}},
      {{}, 0, {}},
  };
  for (const auto& c : cases) {
    Names list = c.input;
    STRSORT(list, c.direction);
    EXPECT_EQ(list, c.sorted);
  }
}

TEST(StrSort, SortsLargeShuffledLists) {
  Names list;
  for (int i = 0; i < 2000; ++i) {
    // 2003 is prime and 7919 is not a multiple of it, so the 2000 values are distinct and
    // scrambled. As strings, "10" sorts before "9".
    list.push_back(std::to_string((i * 7919) % 2003));
  }
  Names expected = list;
  std::sort(expected.begin(), expected.end());
  STRSORT(list, 0);
  EXPECT_EQ(list, expected);
  STRSORT(list, 1);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(list, expected);
}

}  // namespace
}  // namespace quillet::dos
