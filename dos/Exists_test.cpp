/*
 * Checks EXISTS on a temporary drive, including how the attribute mask treats files and
 * directories, and that CURPATH keeps its NUL both at the root and below it.
 */
#include "dos/Exists.h"

#include <gtest/gtest.h>

#include "platform/testing/TempDrive.h"

namespace quillet::dos {
namespace {

TEST(Exists, FilesDirectoriesAndWildcards) {
  testing::TempDrive drive;
  drive.makeDirectory("UPLOAD/SUB");
  auto& fs = drive.fs();
  EXPECT_FALSE(EXISTS(fs, "C:\\UPLOAD\\*.*", attr::kAnyFile));  // only a subdirectory
  drive.put("UPLOAD/TEST.ZIP", "x");
  EXPECT_TRUE(EXISTS(fs, "C:\\UPLOAD\\*.*", attr::kAnyFile));
  EXPECT_TRUE(EXISTS(fs, "C:\\UPLOAD", attr::kDirectory));
  EXPECT_FALSE(EXISTS(fs, "C:\\UPLOAD", attr::kAnyFile));
  // Asking for directories still finds a plain file.
  EXPECT_TRUE(EXISTS(fs, "C:\\UPLOAD\\TEST.ZIP", attr::kDirectory));
  EXPECT_FALSE(EXISTS(fs, "C:\\NOWHERE\\TEST.ZIP", attr::kAnyFile));
  EXPECT_FALSE(EXISTS(fs, "", attr::kAnyFile));
}

TEST(CurPath, EndsInANul) {
  testing::TempDrive drive;
  drive.makeDirectory("PCB/MAIN");
  auto& fs = drive.fs();
  // The length of 4 keeps the NUL in the expected string; a plain literal would end before it.
  EXPECT_EQ(CURPATH(fs), std::string("C:\\\0", 4));
  fs.changeDirectory("C:\\PCB\\MAIN");
  const std::string path = CURPATH(fs);
  EXPECT_EQ(path, std::string("C:\\PCB\\MAIN\0", 12));
  EXPECT_EQ(withoutNul(path), "C:\\PCB\\MAIN");
}

}  // namespace
}  // namespace quillet::dos
