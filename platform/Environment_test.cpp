/*
 * Tests how the command tail is joined and how a host PATH is translated into DOS form.
 */
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include "platform/DriveMap.h"
#include "platform/testing/TempDrive.h"

namespace quillet {
namespace {

TEST(Environment, JoinsArgumentsWithSingleBlanks) {
  const char* argv[] = {"quillet", "C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1", "/nl"};
  EXPECT_EQ(joinArguments(4, argv), "C:\\UPLOAD\\*.* C:\\PCB\\DIR1 /nl");
  EXPECT_EQ(joinArguments(1, argv), "");
}

TEST(Environment, PresentsPathInDosFormThroughTheDriveMap) {
  testing::TempDrive drive;
  drive.makeDirectory("bbs/bin");
  drive.makeDirectory("Long Name");
  const std::string hostPath = drive.host("bbs/bin") + ":/usr/bin:" + drive.host() + ":" +
                               drive.host("Long Name") + ":relative";
  // "/usr/bin" lies outside the drive, "Long Name" holds a blank, and "relative" is not absolute,
  // so only two entries remain.
  EXPECT_EQ(dosSearchPath(hostPath, drive.drives()), "C:\\BBS\\BIN;C:\\");
}

}  // namespace
}  // namespace quillet
