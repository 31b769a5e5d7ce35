#include "diag/InternalError.h"

#include <gtest/gtest.h>

#include "run/ProgramEnd.h"
#include "run/testing/Installation.h"

namespace quillet {
namespace {

using testing::Installation;

const std::string kBegin = "07-23-1993 - 14:05:08 Began processing PCBoard DIR C:\\PCB\\UPLOAD.DIR";

// A keyboard that meets a state that cannot occur, as the decision rules may.
class ImpossibleKeyboard : public Keyboard {
 public:
  std::optional<int> poll() override { raiseInternalError(); }
};

TEST(InternalErrorReport, ShowsTheStageAndCleansUp) {
  Installation t;
  t.drive.put("UPLOAD/B.ZIP", testing::zipBytes());
  ImpossibleKeyboard keys;
  t.keys = &keys;
  EXPECT_EQ(t.start("C:\\UPLOAD\\B.ZIP C:\\PCB\\UPLOAD.DIR"), 0);
  const std::string line =
      "Program error... Notify author and report the following: Debug code: 2 ";
  EXPECT_NE(t.screen.transcript().find("\n" + line + "\n"), std::string::npos);
  EXPECT_EQ(t.errorReport(), line + "\r\n");
  EXPECT_EQ(t.homeLog(), kBegin + "\r\n") << "nothing is added to the log";
  EXPECT_FALSE(t.workDirectoryLeft());
}

TEST(InternalErrorReport, PrintsTheStageAsANumber) {
  testing::TestRun t;
  t.run.stage = Stage::kDirEntry;
  EXPECT_THROW(reportInternalError(t.run), ProgramEnd);
  EXPECT_EQ(t.drive.read("QUILLET.ERR"),
            "Program error... Notify author and report the following: Debug code: 7 \r\n");
}

}  // namespace
}  // namespace quillet
