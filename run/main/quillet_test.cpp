// The quillet program as the operator runs it: a real process on a temporary drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/ChildProcess.h"
#include "platform/testing/TempDrive.h"

namespace quillet {
namespace {

using testing::ProgramOutcome;
using testing::ProgramStart;
using testing::readHostFile;
using testing::runProgram;
using testing::TempDirectory;
using testing::writeHostFile;

// Drive C: is a fresh host directory holding BIN\QUILLET.EXE (a link to the program), an upload
// directory and a DIR file. The program starts at the root of C: with PATH on C:\BIN.
class Installed : public ::testing::Test {
 protected:
  // Builds drive C: in a fresh host directory. BIN/QUILLET.EXE is a symbolic link to the built
  // program, and the DIR file is empty.
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(root("BIN"));
    fs::create_directories(root("UPLOAD"));
    fs::create_directories(root("PCB"));
    fs::create_symlink(QUILLET_EXECUTABLE, root("BIN/QUILLET.EXE"));
    writeHostFile(root("PCB/UPLOAD.DIR"), "");
  }

  // Maps a path relative to C: onto the host. For example, root("BIN") gives the temporary
  // directory followed by "/BIN", and root() gives the directory itself.
  std::string root(const std::string& relative = {}) const {
    return relative.empty() ? c_.path() : c_.path() + "/" + relative;
  }
  bool exists(const std::string& relative) const { return std::filesystem::exists(root(relative)); }

  // Starts QUILLET.EXE as a child process with argv[0] "QUILLET.EXE", the given arguments after
  // it, and the root of C: as its current directory.
  ProgramOutcome run(const std::vector<std::string>& arguments, const std::string& input = {},
                     const std::string& drives = {},
                     const std::vector<std::string>& moreEnvironment = {}) {
    ProgramStart start;
    start.program = root("BIN/QUILLET.EXE");
    start.arguments = {"QUILLET.EXE"};
    start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
    // QUILLET_DRIVES maps C to the temporary directory unless the test gives its own map. The host
    // PATH puts C:\BIN first, then the system directories.
    start.environment = {"QUILLET_DRIVES=" + (drives.empty() ? "C=" + root() : drives),
                         "PATH=" + root("BIN") + ":/usr/bin:/bin", "TERM=dumb", "TZ=UTC"};
    start.environment.insert(start.environment.end(), moreEnvironment.begin(),
                             moreEnvironment.end());
    start.directory = root();
    // The input is typed ahead: it is all there before the program polls the keyboard.
    start.input = input;
    return runProgram(start);
  }

  TempDirectory c_;
};

// Substring test, used where only part of the output is fixed.
bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Installed, HelpAndVersion) {
  // With no arguments the help screen is printed and the exit status is 0.
  const ProgramOutcome help = run({});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Quillet v3.0            7/23/93            "));
  EXPECT_TRUE(holds(help.out,
                    "\nSYNTAX:  QUILLET <ARCHIVE> <DIRLIST> { /Cx /INFO /IO /NL /Rx "
                    "/WKDRIVE: }\n"));
  EXPECT_TRUE(
      help.out.ends_with("    it doesn't exist, Quillet will process the file as normal.\n"));

  const ProgramOutcome version = run({"/ver"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, " Program: Quillet\n Version: 3.0\nCompiled: 7/23/93\n");
  // Neither help nor /ver makes the work directory.
  EXPECT_FALSE(exists("QUILLET"));
}

TEST_F(Installed, RejectedLinesLeaveNothingBehind) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Each rejected command line prints its reason after the hint and exits 0, since
  // QUILLET_EXIT_STATUS is not set.
  const Case cases[] = {
      {{"C:\\NONE\\*.*", "C:\\PCB\\UPLOAD.DIR"}, "DOS Directory C:\\NONE\\ doesn't exist!\n"},
      {{"C:\\UPLOAD\\*.*", "C:\\PCB\\NONE.DIR"},
       "PCBoard directory C:\\PCB\\NONE.DIR doesn't exist!\n"},
      {{"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR", "/WKD"},
       "Invalid specification for work drive - D\\\n"},
      {{"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR", "/WKQ:"},
       "INVALID WORK DRIVE - Drive Q: doesn't exist!\n"},
  };
  for (const auto& c : cases) {
    const ProgramOutcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(holds(outcome.out, "Execute without parameters for help screen.\n\n" + c.message))
        << outcome.out;
    // Refusal comes before the work directory or the home log is made.
    EXPECT_FALSE(exists("QUILLET"));
    EXPECT_FALSE(exists("BIN/QUILLET.LOG"));
  }
}

TEST_F(Installed, RunsAWildcardAndLeavesOnlyTheLog) {
  writeHostFile(root("UPLOAD/a.zip"), std::string("PK\x03\x04", 4) + "--zip-body--");
  writeHostFile(root("UPLOAD/README.1ST"), "plain text, no archive");
  // "/debug" is given in lower case; the command line is upper-cased before its switches are read.
  const ProgramOutcome outcome = run({"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR", "/debug"});
  EXPECT_EQ(outcome.status, 0);
  // Files are processed in name order and shown in upper case: the ZIP first, then the plain-text
  // file.
  EXPECT_TRUE(holds(outcome.out,
                    "Processing file 1 of 2\n\nChecking archive A.ZIP - Archive type is ZIP\n\n"
                    "Checking archive for FILE_ID.DIZ... not found.\n\n"))
      << outcome.out;
  EXPECT_TRUE(holds(outcome.out,
                    "Processing file 2 of 2\n\nChecking archive README.1ST "
                    "- Archive type is UNKNOWN\n\n"))
      << outcome.out;
  // Neither file has a description to write, so both count as skipped.
  EXPECT_TRUE(outcome.out.ends_with(
      "Check C:\\BIN\\QUILLET.LOG for results of last process.\n\n"
      "Written: 0  Replaced: 0  DIZ added: 0  Info lines: 0  Skipped: 2  Failed: 0\n\n"))
      << outcome.out;
  // The stamps vary from run to run, so the log is matched by a pattern and only the lines between
  // the stamps are fixed.
  const std::regex log(
      "\\d\\d-\\d\\d-\\d{4} - \\d\\d:\\d\\d:\\d\\d Began processing PCBoard DIR C:\\\\PCB\\\\UPLOAD"
      "\\.DIR\r\nNo FILE_ID\\.DIZ or PCB description found for A\\.ZIP\r\n"
      "C:\\\\UPLOAD\\\\README\\.1ST skipped\\.  UNKNOWN archive type\r\n"
      "\\d\\d-\\d\\d-\\d{4} - \\d\\d:\\d\\d:\\d\\d --- DONE --- Process successful!\r\n");
  EXPECT_TRUE(std::regex_match(readHostFile(root("BIN/QUILLET.LOG")), log))
      << readHostFile(root("BIN/QUILLET.LOG"));
  // The debug trace is written in the start directory, the root of C:, and ends with the clean-up.
  EXPECT_TRUE(readHostFile(root("QUILLET.DBG"))
                  .ends_with("Clearing work area\r\nCleaning up the work directory\r\n"
                             "Changing drives to C\r\n"));
  EXPECT_FALSE(exists("QUILLET"));
}

TEST_F(Installed, EscapeFromStandardInputAbortsTheRun) {
  writeHostFile(root("UPLOAD/A.ZIP"), std::string("PK\x03\x04", 4) + "--zip-body--");
  // ESC on standard input is there before the first poll, so the run aborts before checking any
  // archive.
  const ProgramOutcome outcome = run({"C:\\UPLOAD\\A.ZIP", "C:\\PCB\\UPLOAD.DIR"}, "\x1b");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(holds(outcome.out, "Checking archive"));
  EXPECT_TRUE(
      outcome.out.ends_with("Results:\n\nWritten: 0  Replaced: 0  DIZ added: 0  Info lines: 0  "
                            "Skipped: 0  Failed: 0\n\n"))
      << outcome.out;
  // The abort still reaches the home log, and the work directory is still removed.
  EXPECT_TRUE(readHostFile(root("BIN/QUILLET.LOG"))
                  .ends_with(" --- ABORTED --- Process aborted by operator!\r\n"));
  EXPECT_FALSE(exists("QUILLET"));
}

TEST_F(Installed, MalformedDriveMapEndsBeforeAnythingExists) {
  // A drive mapped to a relative path is refused: stdout stays empty and stderr names the
  // variable.
  const ProgramOutcome outcome =
      run({"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR"}, {}, "C=relative/path");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(holds(outcome.err, "QUILLET_DRIVES")) << outcome.err;
  EXPECT_FALSE(exists("QUILLET"));
}

TEST_F(Installed, MalformedArchiverTimeLimitEndsBeforeAnythingExists) {
  // "2m" is not a plain number of seconds, so the limit is refused before the drives are touched.
  const ProgramOutcome outcome =
      run({"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR"}, {}, {}, {"QUILLET_ARCHIVER_TIMEOUT=2m"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "QUILLET_ARCHIVER_TIMEOUT: '2m' is not a number of seconds from 1 to 86400\n");
  EXPECT_FALSE(exists("QUILLET"));
}

}  // namespace
}  // namespace quillet
