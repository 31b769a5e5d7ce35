/*
 * Checks that the internal-error report prints kDirEntry as 7, set between blanks and ended by CR
 * LF.
 */
#include "diag/InternalError.h"

#include <gtest/gtest.h>

#include "state/testing/TestRun.h"

namespace quillet {
namespace {

TEST(InternalErrorReport, PrintsTheStageAsANumber) {
  testing::TestRun t;
  t.run.stage = Stage::kDirEntry;
  reportInternalError(t.run);
  EXPECT_EQ(t.drive.read("QUILLET.ERR"),
            "Program error... Notify author and report the following: Debug code: 7 \r\n");
}

}  // namespace
}  // namespace quillet
