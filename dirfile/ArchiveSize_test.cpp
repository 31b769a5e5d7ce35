/*
 * Checks ArchiveSize on a file grown to 10485760 bytes and on an empty one, and that the last
 * archive opened stays the run's current file.
 */
#include "dirfile/ArchiveSize.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "state/testing/TestRun.h"

namespace quillet {
namespace {

TEST(ArchiveSize, IsTheLengthInDigits) {
  testing::TestRun t;
  const std::string big = t.drive.put("UP/BIG.ZIP", "");
  std::filesystem::resize_file(big, 10485760);
  t.drive.put("UP/EMPTY.ZIP", "");
  EXPECT_EQ(ArchiveSize(t.run, "C:\\UP\\BIG.ZIP"), "10485760");
  EXPECT_EQ(ArchiveSize(t.run, "C:\\UP\\EMPTY.ZIP"), "0");
  EXPECT_EQ(t.run.currentFile(), "C:\\UP\\EMPTY.ZIP");
}

}  // namespace
}  // namespace quillet
