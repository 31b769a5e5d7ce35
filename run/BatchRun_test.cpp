/*
 * Tests the batch loop end to end through an Installation fixture that starts the program on
 * temporary drives with an in-memory screen, a scripted keyboard and a settable clock. Each test
 * places archives below C:\UPLOAD, starts a run with an archive specification followed by the DIR
 * file, and checks the screen transcript and rows, the home log, the debug trace, the counts line
 * or the stage a failing run stopped at. Helpers build expected log text with CR LF line ends and
 * pick out the archives whose kind line reached the screen.
 */
#include "run/BatchRun.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/FailingFileSystem.h"
#include "run/Banner.h"
#include "run/testing/Installation.h"

namespace quillet {
namespace {

using testing::Installation;
using testing::MemoryScreen;
using testing::RecordingInterpreter;

// The leading blank separates the DIR file from the archive specification on the command line.
const std::string kDir = " C:\\PCB\\UPLOAD.DIR";
// These stamped lines expect the Installation clock at its starting time; only one test below sets
// it to another.
const std::string kBegin = "07-23-1993 - 14:05:08 Began processing PCBoard DIR C:\\PCB\\UPLOAD.DIR";
const std::string kDone = "07-23-1993 - 14:05:08 --- DONE --- Process successful!";
const std::string kAborted = "07-23-1993 - 14:05:08 --- ABORTED --- Process aborted by operator!";

// The outcome of an archive with neither description (the test archives hold none).
std::string neither(const std::string& name) {
  return "No FILE_ID.DIZ or PCB description found for " + name;
}

// Log lines end in CR LF, so expected logs are built with the same line ends.
std::string logOf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& line : lines) {
    out += line + "\r\n";
  }
  return out;
}

// The archives whose kind line reached the screen, in order.
std::vector<std::string> checkedArchives(const MemoryScreen& screen) {
  std::vector<std::string> names;
  const std::string& text = screen.transcript();
  const std::string mark = "Checking archive ";
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
    const auto start = at + mark.size();
    const auto end = text.find(' ', start);
    // The name runs to the next blank; a mark counts only where " - Archive type is " (19
    // characters) follows it, so other text starting with the mark is left out.
    if (text.compare(end, 19, " - Archive type is ") == 0) {
      names.push_back(text.substr(start, end - start));
    }
  }
  return names;
}

// Checks the transcript, so text later cleared or scrolled off still counts.
bool shows(const MemoryScreen& screen, const std::string& text) {
  return screen.transcript().find(text) != std::string::npos;
}

TEST(BatchRun, WildcardIsSortedAndUnknownKindsAreLogged) {
  Installation t;
  // Files are put in unsorted order; the expansion is expected to list them sorted, and GAME.EXE,
  // though holding ZIP bytes, is expected to be reported UNKNOWN and logged as skipped.
  t.drive.put("UPLOAD/NOTES.DOC", testing::unknownBytes());
  t.drive.put("UPLOAD/C.ZIP", testing::zipBytes());
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.put("UPLOAD/GAME.EXE", testing::zipBytes());
  EXPECT_EQ(t.start("C:\\UPLOAD\\*.*" + kDir), 0);
  EXPECT_EQ(checkedArchives(t.screen),
            (std::vector<std::string>{"A.ZIP", "C.ZIP", "GAME.EXE", "NOTES.DOC"}));
  EXPECT_TRUE(shows(t.screen, "Checking archive NOTES.DOC - Archive type is UNKNOWN\n\n"));
  // at reads a fixed width of 30, so the blanks after the progress text show that nothing longer
  // was left on that row.
  EXPECT_EQ(t.screen.at(4, 48, 30), "Processing file 4 of 4        ");
  // The summary opens with a blank line, so its check line lands on row 7 while row 6 stays empty.
  EXPECT_EQ(t.screen.row(6), "");
  EXPECT_EQ(t.screen.row(7), "Check C:\\BIN\\QUILLET.LOG for results of last process.");
  EXPECT_EQ(t.homeLog(), logOf({kBegin, neither("A.ZIP"), neither("C.ZIP"),
                                "C:\\UPLOAD\\GAME.EXE skipped.  UNKNOWN archive type",
                                "C:\\UPLOAD\\NOTES.DOC skipped.  UNKNOWN archive type", kDone}));
  // The work directory is removed once the run ends.
  EXPECT_FALSE(t.workDirectoryLeft());
  // A finished batch sets Stage::kBatchDone, numbered 13.
  EXPECT_EQ(stageNumber(t.last->stage), 13);
}

TEST(BatchRun, KindLineStartsTheWorkArea) {
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.put("UPLOAD/B.ZIP", testing::zipBytes());
  t.start("C:\\UPLOAD\\*.ZIP" + kDir);
  // The work area is cleared at the end; the transcript shows where the kind line went.
  const std::string& text = t.screen.transcript();
  const std::string progress = "Processing file 2 of 2";
  // Searching after the last progress line ties the kind line of B.ZIP to the pass for file 2.
  const auto at = text.find(progress);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(text.find("Checking archive B.ZIP - Archive type is ZIP\n\n", at), std::string::npos);
  // The hint is 43 characters; reading 47 shows that columns 44 to 47 stay blank before the
  // progress text at column 48.
  EXPECT_EQ(t.screen.at(4, 1, 47), "Execute without parameters for help screen.    ");
}

TEST(BatchRun, OneFileShowsItsResultsLine) {
  struct Case {
    std::string spec;
    std::string results;
  };
  // The results line holds what the last processed file left: the skipped NOTES.DOC leaves it
  // empty, shown as "Results:" once row trims the blank, and B?.ZIP holds no '*', so it is taken
  // as one file name and fails the existence test.
  const Case cases[] = {
      {"C:\\UPLOAD\\A.ZIP", "Results: No Descriptions exist for A.ZIP or C:\\PCB\\UPLOAD.DIR"},
      // A wildcard of one file.
      {"C:\\UPLOAD\\A.*", "Results: No Descriptions exist for A.ZIP or C:\\PCB\\UPLOAD.DIR"},
      {"C:\\UPLOAD\\NOTES.DOC", "Results:"},                                       // skipped
      {"C:\\UPLOAD\\B?.ZIP", "Results: File C:\\UPLOAD\\B?.ZIP does not exist!"},  // no wildcard
      {"C:\\UPLOAD\\GONE.ZIP", "Results: File C:\\UPLOAD\\GONE.ZIP does not exist!"},
  };
  for (const auto& c : cases) {
    // A fresh Installation for each case keeps files and logs from carrying over.
    Installation t;
    t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
    t.drive.put("UPLOAD/NOTES.DOC", testing::unknownBytes());
    t.start(c.spec + kDir);
    EXPECT_EQ(t.screen.row(6), "") << c.spec;
    EXPECT_EQ(t.screen.row(7), c.results) << c.spec;
    EXPECT_EQ(t.screen.row(8), "") << c.spec;
    // Even a missing single file ends the log with the DONE line; only ESC gives ABORTED.
    EXPECT_NE(t.homeLog().find(kDone), std::string::npos) << c.spec;
  }
}

TEST(BatchRun, NoLogWritesNoLogAndNoCheckLine) {
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.put("UPLOAD/NOTES.DOC", testing::unknownBytes());
  t.start("C:\\UPLOAD\\*.*" + kDir + " /NL");
  // The home log would be C:\BIN\QUILLET.LOG; with /NL it is never created.
  EXPECT_FALSE(t.drive.exists("BIN/QUILLET.LOG"));
  EXPECT_FALSE(shows(t.screen, "Check "));
  // text() shows only the final screen; the transcript check above covers everything written.
  EXPECT_EQ(t.screen.text().find("QUILLET.LOG"), std::string::npos);
  // Both files are still checked; only logging is left out.
  EXPECT_EQ(checkedArchives(t.screen).size(), 2u);
  EXPECT_FALSE(t.workDirectoryLeft());
}

TEST(BatchRun, WildcardMatchingNothingLogsBeginAndDone) {
  Installation t;
  t.start("C:\\UPLOAD\\*.LZH" + kDir);
  // A wildcard matching nothing still opens the log, so it holds just the begin and done lines.
  EXPECT_EQ(t.homeLog(), logOf({kBegin, kDone}));
  // An empty list is not a list of one, so the check line shows rather than a results line.
  EXPECT_EQ(t.screen.row(7), "Check C:\\BIN\\QUILLET.LOG for results of last process.");
  EXPECT_TRUE(checkedArchives(t.screen).empty());
}

// Removes one archive from the host once the wildcard has been expanded.
class VanishingFileSystem : public testing::FileSystemWrapper {
 public:
  VanishingFileSystem(FileSystem& target, std::string hostFile)
      : FileSystemWrapper(target), hostFile_(std::move(hostFile)) {}
  // Removal follows the target's listing, so the expansion still holds the file while the later
  // existence test does not find it.
  std::vector<std::string> find(std::string_view spec, int attributeMask) override {
    auto names = target().find(spec, attributeMask);
    // Only wildcard searches naming UPLOAD trigger the removal; other searches pass through
    // unchanged.
    if (spec.find('*') != std::string_view::npos && spec.find("UPLOAD") != std::string_view::npos) {
      std::filesystem::remove(hostFile_);
    }
    return names;
  }

 private:
  std::string hostFile_;
};

TEST(BatchRun, MissingFileEndsTheLoopAsDone) {
  Installation t;
  for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"}) {
    t.drive.put(std::string("UPLOAD/") + name, testing::zipBytes());
  }
  VanishingFileSystem fs(t.drive.fs(), t.drive.host("UPLOAD/C.ZIP"));
  t.start("C:\\UPLOAD\\*.ZIP" + kDir, &fs);
  EXPECT_EQ(checkedArchives(t.screen), (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
  // The progress line for file 3 shows before its existence test fails, and the loop stops there.
  EXPECT_TRUE(shows(t.screen, "Processing file 3 of 5"));
  EXPECT_FALSE(shows(t.screen, "Processing file 4 of 5"));
  EXPECT_TRUE(shows(t.screen, "File C:\\UPLOAD\\C.ZIP does not exist!\n"));
  // The missing file rings the bell once.
  EXPECT_EQ(t.screen.bells(), 1);
  // Neither the missing C.ZIP nor the unreached D.ZIP and E.ZIP gets a log line, and the run still
  // ends as DONE.
  EXPECT_EQ(t.homeLog(), logOf({kBegin, neither("A.ZIP"), neither("B.ZIP"), kDone}));
  EXPECT_EQ(t.screen.row(7), "Check C:\\BIN\\QUILLET.LOG for results of last process.");
  // Skipped 2 are A.ZIP and B.ZIP, which have no description; Failed 1 is the missing C.ZIP; the
  // unreached files are not counted.
  EXPECT_EQ(t.screen.row(9),
            "Written: 0  Replaced: 0  DIZ added: 0  Info lines: 0  Skipped: 2  Failed: 1");
  EXPECT_FALSE(t.workDirectoryLeft());
}

// A wildcard cannot show a file whose host name is no DOS name; the log names each on the host,
// whatever bytes its name holds, so that the sysop can rename it. A single archive is no
// wildcard, and the archiver's copies beside the archives it replaces are no uploads.
TEST(BatchRun, FilesWithoutADosNameAreLoggedAndCounted) {
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.put("UPLOAD/My game.zip", testing::zipBytes());
  // The CR LF in this name is expected as two question marks in its log line, which keeps the
  // entry on one line.
  t.drive.put("UPLOAD/two\r\nlines.zip", testing::zipBytes());
  // .dosarc-Ab12Cd is expected to be left out as the archiver's copy, while .dosarc-notes is
  // logged like any other name that is no DOS name.
  t.drive.put("UPLOAD/.dosarc-Ab12Cd", testing::zipBytes());
  t.drive.put("UPLOAD/.dosarc-notes", "not the archiver's");
  t.start("C:\\UPLOAD\\*.*" + kDir);
  EXPECT_EQ(checkedArchives(t.screen), std::vector<std::string>{"A.ZIP"});
  EXPECT_TRUE(shows(t.screen, "Processing file 1 of 1"));
  const std::string upload = t.drive.host("UPLOAD/");
  // The files without a DOS name are logged right after the begin line, before any archive is
  // processed.
  EXPECT_EQ(t.homeLog(),
            logOf({kBegin, upload + ".dosarc-notes skipped.  No DOS name: rename it to an 8.3 name",
                   upload + "My game.zip skipped.  No DOS name: rename it to an 8.3 name",
                   upload + "two??lines.zip skipped.  No DOS name: rename it to an 8.3 name",
                   neither("A.ZIP"), kDone}));
  // Skipped 4 are the three names without a DOS name plus A.ZIP, which has no description.
  EXPECT_EQ(t.screen.row(9),
            "Written: 0  Replaced: 0  DIZ added: 0  Info lines: 0  Skipped: 4  Failed: 0");

  Installation one;
  one.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  one.drive.put("UPLOAD/My game.zip", testing::zipBytes());
  // A single archive is no wildcard, so My game.zip goes unmentioned.
  one.start("C:\\UPLOAD\\A.ZIP" + kDir);
  EXPECT_EQ(one.homeLog(), logOf({kBegin, neither("A.ZIP"), kDone}));
}

TEST(BatchRun, EscapeStopsBeforeTheNextFile) {
  struct Case {
    std::vector<int> keys;
    std::vector<std::string> checked;
  };
  // The keyboard is polled once before each file, and a key other than ESC is consumed while the
  // file proceeds, so ESC as the n-th key stops before file n.
  const Case cases[] = {
      {{27}, {}},
      {{'x', 27}, {"A.ZIP"}},  // one key is taken per file
      {{'x', 'y', 27}, {"A.ZIP", "B.ZIP"}},
      {{'x', 'y', 'z'}, {"A.ZIP", "B.ZIP", "C.ZIP"}},
  };
  for (const auto& c : cases) {
    Installation t;
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) {
      t.drive.put(std::string("UPLOAD/") + name, testing::zipBytes());
    }
    for (int key : c.keys) {
      t.keyboard.type(key);
    }
    t.start("C:\\UPLOAD\\*.ZIP" + kDir);
    EXPECT_EQ(checkedArchives(t.screen), c.checked);
    // Fewer than three checked files means ESC stopped the loop, which ends the log with the
    // ABORTED line.
    const bool escaped = c.checked.size() < 3;
    std::string expected = logOf({kBegin});
    for (const auto& name : c.checked) {
      expected += logOf({neither(name)});
    }
    EXPECT_EQ(t.homeLog(), expected + logOf({escaped ? kAborted : kDone}));
    EXPECT_FALSE(t.workDirectoryLeft());
  }
}

TEST(BatchRun, EscapeBeforeTheOnlyFileShowsAnEmptyResult) {
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  // ESC before the only file leaves the results line empty, shown as "Results:" after trimming.
  t.keyboard.type(27);
  t.start("C:\\UPLOAD\\A.ZIP" + kDir);
  EXPECT_EQ(t.screen.row(7), "Results:");
  EXPECT_EQ(t.homeLog(), logOf({kBegin, kAborted}));
}

TEST(BatchRun, ScreenIsRedrawnAfterArcLzhAndSqz) {
  Installation t;
  t.drive.put("UPLOAD/A.ARC", testing::arcBytes());
  t.drive.put("UPLOAD/B.ZIP", testing::zipBytes());
  t.drive.put("UPLOAD/C.ZIP", testing::zipBytes());
  // Just enough bytes to be taken as LZH; as the last file, it brings no redraw after it.
  t.drive.put("UPLOAD/D.LZH", "xx-lh5-" + std::string(10, '.'));
  t.start("C:\\UPLOAD\\*.*" + kDir);
  // One clear at start-up, one before B.ZIP (after A.ARC); none after the last file.
  EXPECT_EQ(t.screen.clears(), 1 + 1 + 1);
  // The redrawn banner puts the date four blanks after name and version and the notice at column
  // 33: 23 characters plus 9 blanks.
  EXPECT_EQ(t.screen.row(1),
            "Quillet v3.0    7/23/93" + std::string(9, ' ') + std::string(kMakerNotice1));
  // The second notice line has the same 32-blank indent.
  EXPECT_EQ(t.screen.row(2), std::string(32, ' ') + std::string(kMakerNotice2));
  EXPECT_EQ(t.screen.row(3), "");
  EXPECT_EQ(t.screen.at(4, 1, 43), kHelpHint);
  // The progress text shares the hint's row, from column 48.
  EXPECT_EQ(t.screen.at(4, 48, 22), "Processing file 4 of 4");
  EXPECT_EQ(t.screen.row(5), "");
}

TEST(BatchRun, DebugTraceFollowsTheRun) {
  Installation t(true);
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.start("C:\\UPLOAD\\A.ZIP" + kDir + " /WKD: /DEBUG");
  // QUILLET.DBG is read from the root of C:; the trace expects work on drive D: and a return to C:
  // at the end.
  EXPECT_EQ(t.drive.read("QUILLET.DBG"),
            logOf({"07-23-1993 - 14:05:08 - Opened debug file with command lineC:\\UPLOAD\\A.ZIP"
                   " C:\\PCB\\UPLOAD.DIR /WKD: /DEBUG",
                   "Checking for path for QUILLET.EXE", "Beginning command line parsing",
                   "Getting the path of the archive", "Getting the path of the DIR file",
                   "Checking command line switches", "Changing drives to D", "Clearing work area",
                   "Checking for FILE_ID.DIZ", "Checking for DESC.SDI",
                   "Checking for PCBoard description", "Clearing work area",
                   "Cleaning up the work directory", "Changing drives to C"}));
}

TEST(BatchRun, DebugTraceOfAnEntryWrittenFromFileIdDiz) {
  Installation t(true);
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  // The archiver leaves FILE_ID.DIZ in the work directory when asked for it.
  t.recorder = RecordingInterpreter([&t](std::string_view command) {
    // Only the command naming FILE_ID.DIZ produces the file, in the work directory QUILLET on D:;
    // every command reports 0.
    if (command.find(" FILE_ID.DIZ") != std::string_view::npos) {
      t.drive.put("QUILLET/FILE_ID.DIZ", "A fine upload\r\n", 'D');
    }
    return 0;
  });
  t.start("C:\\UPLOAD\\A.ZIP" + kDir + " /WKD: /DEBUG");
  // Unlike the run above, a found FILE_ID.DIZ leaves out the DESC.SDI check and adds the DIR entry
  // together with the archive's size.
  EXPECT_EQ(t.drive.read("QUILLET.DBG"),
            logOf({"07-23-1993 - 14:05:08 - Opened debug file with command lineC:\\UPLOAD\\A.ZIP"
                   " C:\\PCB\\UPLOAD.DIR /WKD: /DEBUG",
                   "Checking for path for QUILLET.EXE", "Beginning command line parsing",
                   "Getting the path of the archive", "Getting the path of the DIR file",
                   "Checking command line switches", "Changing drives to D", "Clearing work area",
                   "Checking for FILE_ID.DIZ", "Checking for PCBoard description",
                   "Adding directory description to PCBoard DIR fileC:\\PCB\\UPLOAD.DIR",
                   "Getting the archives compressed size", "Clearing work area",
                   "Cleaning up the work directory", "Changing drives to C"}));
  EXPECT_EQ(t.homeLog(),
            logOf({kBegin, "FILE_ID.DIZ added to directory listing for file A.ZIP", kDone}));
}

TEST(BatchRun, RunsAppendToTheHomeLogAndReplaceTheTrace) {
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  // *.LZH matches nothing here, so each run logs only its begin and done lines.
  t.start("C:\\UPLOAD\\*.LZH" + kDir + " /DEBUG");
  // The second run is stamped with a later clock time.
  t.clock.set({1993, 7, 24, 9, 0, 1});
  t.start("C:\\UPLOAD\\*.LZH" + kDir + " /DEBUG");
  const std::string second = "07-24-1993 - 09:00:01";
  // The home log keeps both runs' lines in order.
  EXPECT_EQ(t.homeLog(),
            logOf({kBegin, kDone, second + " Began processing PCBoard DIR C:\\PCB\\UPLOAD.DIR",
                   second + " --- DONE --- Process successful!"}));
  // The trace holds only the second run, because each run rewrites it instead of appending.
  EXPECT_TRUE(t.drive.read("QUILLET.DBG").starts_with(second + " - Opened debug file"));
  EXPECT_EQ(t.drive.read("QUILLET.DBG").find("07-23-1993"), std::string::npos);
}

TEST(BatchRun, StageCodeTellsWhereTheRunStopped) {
  using Op = testing::FailingFileSystem::Operation;
  struct Case {
    const char* name;
    std::string spec;
    Op operation;
    std::string pathPart;
    int stage;
  };
  // Each case fails one file-system operation on a path containing the given text, with the number
  // 75, and expects the stage the run had reached.
  const Case cases[] = {
      {"work directory", "C:\\UPLOAD\\A.ZIP", Op::kMakeDirectory, "QUILLET", 2},
      {"log of one file", "C:\\UPLOAD\\A.ZIP", Op::kOpen, "QUILLET.LOG", 2},
      {"expansion", "C:\\UPLOAD\\" + std::string(70, 'A') + "*", Op::kOpen, "-", 3},
      {"log of a wildcard", "C:\\UPLOAD\\*.ZIP", Op::kOpen, "QUILLET.LOG", 4},
      {"archive kind", "C:\\UPLOAD\\*.ZIP", Op::kOpen, "A.ZIP", 5},
      {"clean-up", "C:\\UPLOAD\\*.ZIP", Op::kRemoveDirectory, "QUILLET", 13},
  };
  for (const auto& c : cases) {
    Installation t;
    t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
    testing::FailingFileSystem fs(t.drive.fs());
    fs.fail(c.operation, c.pathPart, 75);
    t.start(c.spec + kDir, &fs);
    EXPECT_EQ(stageNumber(t.last->stage), c.stage) << c.name;
    // Every one of these failures leaves an error report.
    EXPECT_FALSE(t.errorReport().empty()) << c.name;
  }
}

}  // namespace
}  // namespace quillet
