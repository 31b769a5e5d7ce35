/*
 * Drives startUp through a test Installation with a given command tail and checks screen rows,
 * bells, the trace file and what is left on the drive. The help, version and refusal cases all
 * return 0 and leave no work directory, error file or log, showing they stop before anything is
 * made.
 */
#include "run/StartUp.h"

#include <gtest/gtest.h>

#include "run/Banner.h"
#include "run/testing/Installation.h"

namespace quillet {
namespace {

using testing::Installation;

const std::string kPaths = "C:\\UPLOAD\\*.* C:\\PCB\\UPLOAD.DIR";

// Splits at each CR LF; text after the last CR LF is not returned but flagged by the expectation,
// so every line of the file must end with CR LF.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

TEST(StartUp, BannerStandsAtItsColumns) {
  Installation t;
  t.start("");
  // Row 1 holds the name in columns 1 to 12, blanks to column 24, the date from column 25 and the
  // first notice from column 44; row 2 starts the second notice at column 44 too.
  EXPECT_EQ(t.screen.at(1, 1, 12), "Quillet v3.0");
  EXPECT_EQ(t.screen.at(1, 13, 12), std::string(12, ' '));
  EXPECT_EQ(t.screen.at(1, 25, 7), "7/23/93");
  EXPECT_EQ(t.screen.at(1, 44, kMakerNotice1.size()), kMakerNotice1);
  EXPECT_EQ(t.screen.row(2), std::string(43, ' ') + std::string(kMakerNotice2));
  EXPECT_EQ(t.screen.row(3), "");
  EXPECT_LE(kMakerNotice1.size(), 37u);
  EXPECT_LE(kMakerNotice2.size(), 37u);
}

TEST(StartUp, WithoutTwoPathsShowsTheHelpScreen) {
  for (const std::string tail : {"", "   ", "C:\\UPLOAD\\A.ZIP", "/NL"}) {
    Installation t;
    EXPECT_EQ(t.start(tail), 0);
    EXPECT_EQ(t.screen.row(4), "The FILE_ID.DIZ utility for PCBoard & compatible directories.")
        << tail;
    EXPECT_EQ(t.screen.row(6),
              "SYNTAX:  QUILLET <ARCHIVE> <DIRLIST> { /Cx /INFO /IO /NL /Rx /WKDRIVE: }");
    EXPECT_EQ(t.screen.row(10), std::string(26, ' ') + "{ optional switches }");
    EXPECT_EQ(t.screen.row(16), std::string(46, ' ') + "(i.e. /FMT:'@f1  @o1  @n1')");
    EXPECT_EQ(t.screen.row(22), "    it doesn't exist, Quillet will process the file as normal.");
    EXPECT_EQ(t.screen.cursorRow(), 22) << "the last line has no line end";
    EXPECT_FALSE(t.workDirectoryLeft());
    EXPECT_FALSE(t.drive.exists("BIN/QUILLET.ERR"));
  }
}

TEST(StartUp, VersionBlockComesFirstAndAlone) {
  Installation t;
  // With no environment strings the home directory cannot be found, so a passing test shows the
  // version check runs first.
  t.environmentStrings = {};  // the home directory is not even looked for
  t.drive.fs().changeDirectory("C:\\PCB");
  t.start(kPaths + " /ver /DEBUG");
  EXPECT_EQ(t.screen.text(), " Program: Quillet\n Version: 3.0\nCompiled: 7/23/93\n");
  // The trace is opened before the version block stops the program and lands in the current
  // directory, with the switches upper-cased as in the raw line.
  EXPECT_EQ(linesOf(t.drive.read("PCB/QUILLET.DBG")),
            std::vector<std::string>{"07-23-1993 - 14:05:08 - Opened debug file with command line" +
                                     kPaths + " /VER /DEBUG"});
  EXPECT_FALSE(t.drive.exists("PCB/QUILLET.ERR"));
}

TEST(StartUp, DebugAloneTracesUpToTheCommandLine) {
  Installation t;
  t.start("  /debug");
  EXPECT_EQ(linesOf(t.drive.read("QUILLET.DBG")),
            (std::vector<std::string>{
                "07-23-1993 - 14:05:08 - Opened debug file with command line/DEBUG",
                "Checking for path for QUILLET.EXE", "Beginning command line parsing"}));
  EXPECT_EQ(t.screen.row(4), "The FILE_ID.DIZ utility for PCBoard & compatible directories.");
}

TEST(StartUp, RefusesUnusableLinesBeforeAnythingIsCreated) {
  struct Case {
    std::string tail;
    std::vector<std::string> lines;
  };
  const std::string archiveHelp = "Use full DOS path to archive(s) (i.e.  C:\\UPLOAD\\*.*)";
  const std::string dirHelp = "Use the full DOS path to the DIR file (i.e.  C:\\PCB\\MAIN\\UPLOAD)";
  const std::string driveHelp = "Work drive specification must be 'DRIVE:' format.  (i.e.  /WKD:)";
  const Case cases[] = {
      {"C:\\NOPE\\*.* C:\\PCB\\UPLOAD.DIR",
       {"DOS Directory C:\\NOPE\\ doesn't exist!", archiveHelp}},
      {"A.ZIP C:\\PCB\\UPLOAD.DIR", {"DOS Directory  doesn't exist!", archiveHelp}},
      {"C:\\UPLOAD\\*.* C:\\PCB\\NONE.DIR",
       {"PCBoard directory C:\\PCB\\NONE.DIR doesn't exist!", dirHelp}},
      {"C:\\UPLOAD\\*.* C:\\PCB", {"PCBoard directory C:\\PCB doesn't exist!", dirHelp}},
      {"C:\\UPLOAD\\*.*  C:\\PCB\\UPLOAD.DIR", {"PCBoard directory  doesn't exist!", dirHelp}},
      {kPaths + " /WKDRIVE:", {"Invalid specification for work drive - DR\\", driveHelp}},
      {kPaths + " /WKD", {"Invalid specification for work drive - D\\", driveHelp}},
      {kPaths + " /wke:", {"INVALID WORK DRIVE - Drive E: doesn't exist!"}},
      {kPaths + " /INFO /FMT:'@F1  @N1",
       {"Invalid info-line format - no closing quote after /FMT:'",
        "Use /FMT:'template' with widths 0 to 32767.  (i.e.  /FMT:'@f1  @o1  @n1')"}},
      {kPaths + " /IO /FMT:'@F-2'",
       {"Invalid info-line format - negative width after @f",
        "Use /FMT:'template' with widths 0 to 32767.  (i.e.  /FMT:'@f1  @o1  @n1')"}},
  };
  for (const auto& c : cases) {
    Installation t;
    EXPECT_EQ(t.start(c.tail), 0);
    // Every refusal follows the hint line and a blank row, then shows its own lines and ends with
    // a blank row.
    EXPECT_EQ(t.screen.row(4), "Execute without parameters for help screen.") << c.tail;
    EXPECT_EQ(t.screen.row(5), "");
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(t.screen.row(6 + static_cast<int>(i)), c.lines[i]) << c.tail;
    }
    EXPECT_EQ(t.screen.row(6 + static_cast<int>(c.lines.size())), "") << c.tail;
    EXPECT_EQ(t.screen.bells(), 1) << c.tail;
    EXPECT_FALSE(t.workDirectoryLeft()) << c.tail;
    EXPECT_FALSE(t.drive.exists("BIN/QUILLET.ERR")) << c.tail;
    EXPECT_FALSE(t.drive.exists("BIN/QUILLET.LOG")) << c.tail;
  }
}

TEST(StartUp, PathsAndSwitchesAreReadInUpperCase) {
  // Lower-case input shows paths and switches read from the upper-cased raw line; /wkd: gives
  // drive D, marked as given, and the work directory D:\QUILLET\.
  Installation t(true);
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.start("c:\\upload\\a.zip c:\\pcb\\upload.dir /wkd: /nl");
  const RunOptions& options = t.last->options;
  EXPECT_EQ(options.archiveSpec, "C:\\UPLOAD\\A.ZIP");
  EXPECT_EQ(options.archiveDir, "C:\\UPLOAD\\");
  EXPECT_EQ(options.dirFile, "C:\\PCB\\UPLOAD.DIR");
  EXPECT_EQ(options.workDrive, "D:\\");
  EXPECT_TRUE(options.workDriveGiven);
  EXPECT_TRUE(options.noLog);
  EXPECT_EQ(t.last->workDirectory, "D:\\QUILLET\\");
  EXPECT_NE(t.screen.transcript().find("Checking archive A.ZIP - Archive type is ZIP"),
            std::string::npos);
}

}  // namespace
}  // namespace quillet
