/*
 * Checks the settings functions against tables of raw environment values. It covers the lock-wait
 * range and its refusal text, the one value that asks for an exit status, and the status each
 * RunEnd gives with and without that request.
 */
#include "run/Settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quillet {
namespace {

TEST(Settings, LockWaitIsWholeSecondsWithinADay) {
  EXPECT_EQ(lockWaitSetting(nullptr), std::chrono::seconds(600));
  EXPECT_EQ(lockWaitSetting(""), std::chrono::seconds(600));
  EXPECT_EQ(lockWaitSetting("0"), std::chrono::seconds(0));
  EXPECT_EQ(lockWaitSetting("86400"), std::chrono::seconds(86400));
  // Each is refused with the same message naming the value: below 0, above 86400, not digits, a
  // unit suffix, a leading blank and a fraction.
  for (const char* bad : {"-1", "86401", "ten", "10s", " 10", "1.5"}) {
    try {
      lockWaitSetting(bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), std::string("QUILLET_LOCK_WAIT: '") + bad +
                                               "' is not a number of seconds from 0 to 86400");
    }
  }
}

TEST(Settings, ExitStatusIsAskedForWithOne) {
  EXPECT_FALSE(exitStatusSetting(nullptr));
  EXPECT_FALSE(exitStatusSetting(""));
  EXPECT_FALSE(exitStatusSetting("0"));
  EXPECT_TRUE(exitStatusSetting("1"));
  EXPECT_THROW(exitStatusSetting("yes"), std::invalid_argument);
}

// Every end has its own status when asked for, and 0 otherwise, as DOS batch files expect.
TEST(Settings, EachEndHasItsOwnExitStatus) {
  struct Case {
    RunEnd end;
    int status;
  };
  const Case cases[] = {{RunEnd::kNormal, 0},        {RunEnd::kErrorReport, 1},
                        {RunEnd::kInternalError, 2}, {RunEnd::kAborted, 3},
                        {RunEnd::kRefused, 4},       {RunEnd::kGaveUpWaiting, 5}};
  RunSettings asked;
  asked.exitStatus = true;
  for (const Case& c : cases) {
    EXPECT_EQ(exitStatusFor(c.end, asked), c.status);
    // A default RunSettings does not ask, so each end gives 0.
    EXPECT_EQ(exitStatusFor(c.end, RunSettings{}), 0);
  }
}

}  // namespace
}  // namespace quillet
