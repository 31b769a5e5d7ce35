// Golden cases: a whole drive before a run, the command, and the drive and the screen the run
// must leave, kept as files in e2e/golden.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/Bbs.h"
#include "e2e/GoldenCase.h"

namespace quillet::e2e {
namespace {

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, LeavesTheExpectedDriveAndScreen) {
  // Each parameter is one case folder name below QUILLET_GOLDEN_DIR.
  const GoldenCase golden(std::string(QUILLET_GOLDEN_DIR) + "/" + GetParam());
  // Each case gets its own fresh drive, so no case sees what another run left.
  const Bbs bbs;
  golden.layOut(bbs);

  const ProgramOutcome outcome = bbs.quillet(golden.arguments());

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, golden.expectedScreen());
  const DriveContents actual = driveContents(bbs);
  const DriveContents expected = golden.expectedContents();
  // This loop reports paths that are missing or hold other bytes; the next reports extra paths;
  // together they require equal maps, with a message naming each path that differs.
  for (const auto& [path, bytes] : expected) {
    const auto found = actual.find(path);
    if (found == actual.end()) {
      ADD_FAILURE() << path << " is missing";
    } else {
      EXPECT_EQ(found->second, bytes) << path;
    }
  }
  for (const auto& [path, bytes] : actual) {
    EXPECT_TRUE(expected.contains(path)) << path << " was not expected";
  }
  // Only dates listed under expected/ are checked; other archives and members may carry any date.
  for (const auto& [path, time] : golden.expectedDates()) {
    EXPECT_EQ(dateOnDrive(bbs, path), time) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(goldenCases(QUILLET_GOLDEN_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           // Test names may hold only letters, digits and underscores, so a case
                           // "add-diz" runs as "add_diz".
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace quillet::e2e
