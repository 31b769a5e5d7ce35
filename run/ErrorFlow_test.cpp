// The error flow of a whole run: what ends it early is reported once, then the clean-up runs.

#include <gtest/gtest.h>

#include "diag/InternalError.h"
#include "platform/testing/FailingFileSystem.h"
#include "run/testing/Installation.h"

namespace quillet {
namespace {

using testing::Installation;
using Op = testing::FailingFileSystem::Operation;

// The archive specification and the DIR file that every run here gets, followed by the two
// home-log lines that the log checks expect word for word. One is the opening line and the other
// is the line a failed run adds.
const std::string kWildcard = "C:\\UPLOAD\\*.* C:\\PCB\\UPLOAD.DIR";
const std::string kBegin = "07-23-1993 - 14:05:08 Began processing PCBoard DIR C:\\PCB\\UPLOAD.DIR";
const std::string kErrorLine =
    "07-23-1993     - 14:05:08 --- ERROR --- Check QUILLET.ERR for info.";

// One file of unknown type and two ZIP files. The log shows A.DOC skipped before the failure, so a
// run meets A.DOC first and then reaches the files that the failures target.
void putArchives(Installation& t) {
  t.drive.put("UPLOAD/A.DOC", testing::unknownBytes());
  t.drive.put("UPLOAD/B.ZIP", testing::zipBytes());
  t.drive.put("UPLOAD/C.ZIP", testing::zipBytes());
}

TEST(ErrorTrap, ReportsNamesLogsAndCleansUp) {
  Installation t;
  putArchives(t);
  testing::FailingFileSystem fs(t.drive.fs());
  // The open of B.ZIP fails with code 53. start still returns 0 even though the run ended through
  // the error report.
  fs.fail(Op::kOpen, "B.ZIP", 53);
  EXPECT_EQ(t.start(kWildcard, &fs), 0);
  EXPECT_NE(t.screen.transcript().find("Archive type is \nC:\\UPLOAD\\B.ZIP --- not found!\n"),
            std::string::npos)
      << "an empty line, then the report where the cursor stands";
  // QUILLET.ERR holds the same text as the screen, with a CR LF line end instead of the screen's
  // bare line feed.
  EXPECT_EQ(t.errorReport(), "C:\\UPLOAD\\B.ZIP --- not found!\r\n");
  // Every line written before the failure reaches the home log, the error line last.
  EXPECT_EQ(t.homeLog(), kBegin + "\r\nC:\\UPLOAD\\A.DOC skipped.  UNKNOWN archive type\r\n" +
                             kErrorLine + "\r\n");
  // The report is followed by the clean-up: the work directory is gone, the current directory is
  // back to the state this empty string shows, and no bell sounds.
  EXPECT_FALSE(t.workDirectoryLeft());
  EXPECT_EQ(t.drive.fs().currentDirectory(), "");
  EXPECT_EQ(t.screen.bells(), 0);
}

TEST(ErrorTrap, WithoutRunLogOnlyScreenAndReport) {
  Installation t;
  putArchives(t);
  testing::FailingFileSystem fs(t.drive.fs());
  // With /NL there is no run log, so the failure on C.ZIP can only reach the screen and
  // QUILLET.ERR.
  fs.fail(Op::kOpen, "C.ZIP", 55);
  t.start(kWildcard + " /NL", &fs);
  EXPECT_NE(t.screen.transcript().find("\nC:\\UPLOAD\\C.ZIP --- Already open!\n"),
            std::string::npos);
  EXPECT_EQ(t.errorReport(), "C:\\UPLOAD\\C.ZIP --- Already open\r\n");
  EXPECT_FALSE(t.drive.exists("BIN/QUILLET.LOG"));
  EXPECT_FALSE(t.workDirectoryLeft());
}

TEST(ErrorTrap, AFullDiskWhileLoggingIsReported) {
  Installation t;
  putArchives(t);
  testing::FailingFileSystem fs(t.drive.fs());
  // Every write to the run log in the work directory fails with 61, so the failure is met while
  // the run is logging.
  fs.fail(Op::kWrite, "QUILLET\\QUILLET.LOG", 61);
  t.start(kWildcard, &fs);
  EXPECT_EQ(t.errorReport(), "C:\\QUILLET\\QUILLET.LOG --- Disk Full!\r\n");
  // Pins the stage code that the run had reached when the write failed.
  EXPECT_EQ(stageNumber(t.last->stage), 4);
  // The report's own log line fails on the same disk: the program stops there and says so.
  EXPECT_NE(t.screen.transcript().find(
                "Quillet had to stop at once: error 61 - C:\\QUILLET\\QUILLET.LOG\n"
                "Remove C:\\QUILLET\\ by hand if it is still there.\n"),
            std::string::npos);
}

TEST(ErrorTrap, BeforeTheHomeIsKnownReportsInTheStartDirectory) {
  Installation t;
  t.drive.makeDirectory("BBS");
  t.drive.fs().changeDirectory("C:\\BBS");
  testing::FailingFileSystem fs(t.drive.fs());
  // Opening the /DEBUG file fails before any home directory is known. The report therefore lands
  // in the start directory, BBS, and neither file appears in BIN.
  fs.fail(Op::kOpen, "QUILLET.DBG", 75);
  t.start(kWildcard + " /DEBUG", &fs);
  EXPECT_EQ(t.drive.read("BBS/QUILLET.ERR"), "QUILLET.DBG --- Path/File access error!\r\n");
  EXPECT_FALSE(t.drive.exists("BIN/QUILLET.ERR"));
  EXPECT_FALSE(t.drive.exists("BIN/QUILLET.LOG"));
}

TEST(ErrorTrap, TheLastReportReplacesTheOneBefore) {
  Installation t;
  putArchives(t);
  testing::FailingFileSystem first(t.drive.fs());
  first.fail(Op::kOpen, "B.ZIP", 53);
  t.start(kWildcard, &first);
  testing::FailingFileSystem second(t.drive.fs());
  second.fail(Op::kOpen, "C.ZIP", 72);
  // A second run on the same installation. QUILLET.ERR must hold only the second report, so a
  // report rewrites the file rather than adding to it.
  t.start(kWildcard, &second);
  EXPECT_EQ(t.errorReport(), "C:\\UPLOAD\\C.ZIP --- Disk Media error!\r\n");
}

TEST(ErrorTrap, AFailureInTheReportEndsAtOnce) {
  Installation t;
  putArchives(t);
  testing::FailingFileSystem fs(t.drive.fs());
  // The report's own open of QUILLET.ERR fails as well. That failure is not trapped again, so the
  // run stops at once.
  fs.fail(Op::kOpen, "B.ZIP", 53).fail(Op::kOpen, "QUILLET.ERR", 61);
  EXPECT_EQ(t.start(kWildcard, &fs), 0);
  EXPECT_NE(
      t.screen.transcript().find("\nQuillet had to stop at once: error 61 - C:\\BIN\\QUILLET.ERR\n"
                                 "Remove C:\\QUILLET\\ by hand if it is still there.\n"),
      std::string::npos);
  // The work directory stays because the clean-up that follows a report never ran.
  EXPECT_TRUE(t.workDirectoryLeft()) << "no clean-up after the report failed";
}

TEST(ErrorTrap, AFailingCleanUpIsReportedOnceThenEnds) {
  Installation t;
  putArchives(t);
  testing::FailingFileSystem fs(t.drive.fs());
  // Removing the work directory fails. The normal clean-up's failure is reported, and the clean-up
  // tried once more meets the same failure. That second failure ends the program with the
  // stop-at-once message checked below.
  fs.fail(Op::kRemoveDirectory, "QUILLET", 75);
  t.start(kWildcard, &fs);
  EXPECT_EQ(t.errorReport(), "C:\\QUILLET\\ --- Path/File access error!\r\n");
  const std::string& text = t.screen.transcript();
  EXPECT_NE(text.find("\nC:\\QUILLET\\ --- Path/File access error!\n"), std::string::npos);
  EXPECT_NE(text.find("Quillet had to stop at once: error 75 - QUILLET\n"), std::string::npos);
  // The log was merged and the work files deleted before the directory would not go.
  EXPECT_NE(t.homeLog().find(" --- DONE --- "), std::string::npos);
  EXPECT_FALSE(t.drive.exists("QUILLET/QUILLET.LOG"));
}

TEST(ErrorTrap, ACleanUpTriedOnceMoreDoesNotCopyTheRunLogAgain) {
  Installation t;
  putArchives(t);
  testing::FailingFileSystem fs(t.drive.fs());
  // Deleting the run log fails after the first clean-up has already merged it into the home log.
  // The retry after the report must not merge it again.
  fs.fail(Op::kRemove, "QUILLET\\QUILLET.LOG", 75);
  t.start(kWildcard, &fs);
  EXPECT_EQ(t.errorReport(), "C:\\QUILLET\\QUILLET.LOG --- Path/File access error!\r\n");
  const std::string log = t.homeLog();
  const std::size_t began = log.find(" Began processing ");
  ASSERT_NE(began, std::string::npos);
  // A second " Began processing " anywhere after the first would mean the run log was copied
  // twice.
  EXPECT_EQ(log.find(" Began processing ", began + 1), std::string::npos) << log;
}

// A keyboard that meets a state that cannot occur, as the decision rules may.
class ImpossibleKeyboard : public Keyboard {
 public:
  // Every poll raises the internal error, so the run fails at its first keyboard check.
  std::optional<int> poll() override { raiseInternalError(); }
};

TEST(InternalErrorReport, ShowsTheStageAndCleansUp) {
  Installation t;
  t.drive.put("UPLOAD/B.ZIP", testing::zipBytes());
  ImpossibleKeyboard keys;
  t.keys = &keys;
  // A single archive, so the failure comes at the stage the run reaches with B.ZIP.
  EXPECT_EQ(t.start("C:\\UPLOAD\\B.ZIP C:\\PCB\\UPLOAD.DIR"), 0);
  const std::string line =
      "Program error... Notify author and report the following: Debug code: 2 ";
  // The debug code in this line is the stage code the run had reached. The same line goes to the
  // screen and, with CR LF, to QUILLET.ERR.
  EXPECT_NE(t.screen.transcript().find("\n" + line + "\n"), std::string::npos);
  EXPECT_EQ(t.errorReport(), line + "\r\n");
  // The internal-error report writes nothing to the home log beyond the line the run had already
  // written.
  EXPECT_EQ(t.homeLog(), kBegin + "\r\n") << "nothing is added to the log";
  EXPECT_FALSE(t.workDirectoryLeft());
}

}  // namespace
}  // namespace quillet
