/*
 * Tests DirFile with the upload fixtures' drive and clock: lookups in full mode and in the quick
 * check, the exclusion list, the screen and trace output, the error for a missing DIR file, and
 * the batching of commits with the run log held back until its edits are written.
 */
#include "dirfile/DirFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "archive/testing/FakeArchiver.h"
#include "archive/testing/UploadRun.h"
#include "platform/DosError.h"

namespace quillet {
namespace {

using testing::ArchiverRun;
using testing::columnsLine;
using testing::crlf;
using testing::UploadRun;
using Lines = std::vector<std::string>;

// An entry line as PCBoard lays it out: name, size, date, description from column 34.
std::string entry(const std::string& name, const std::string& text) {
  // Columns are 1-based: name at 1, size 12345 from 17, date from 24 and text from 34, so an entry
  // with empty text is 33 characters long.
  return columnsLine({{1, name}, {17, "12345"}, {24, "07-23-93"}, {34, text}});
}

std::string more(const std::string& text) {
  return std::string(31, ' ') + "| " + text;
}

struct Lookup {
  bool found;
  std::string tmp;  // TMP_ID.DIZ, or "(none)" when it was not written
  std::string screen;
};

// Runs one full or quick lookup against a DIR file written to PCB/DIR1, with QUILLET.XLD in the
// home directory when given, and reports the result, TMP_ID.DIZ and the screen text.
Lookup lookUp(const std::string& name, const std::string& dir, bool infoOnly,
              const std::string* xld = nullptr) {
  ArchiverRun a;
  a.t.drive.put("PCB/DIR1", dir);
  if (xld != nullptr) {
    a.t.drive.put("HOME/QUILLET.XLD", *xld);
  }
  a.t.run.options.dirFile = "C:\\PCB\\DIR1";
  a.t.run.options.infoOnly = infoOnly;
  // The run's other archives are looked for in the same scan; they change nothing for this one.
  std::vector<std::string> names = {"A.ZIP", "GONE.ZIP", "NEXT.ZIP", "OTHER.ZIP", "TEST"};
  names.push_back(name);
  DirFile dirFile(a.t.run, names);
  const bool found = dirFile.lookUp(name);
  // TMP_ID.DIZ reads as "(none)" when the lookup did not create it, which the quick check never
  // does.
  return {found, a.inWork("TMP_ID.DIZ") ? a.work("TMP_ID.DIZ") : "(none)", a.t.screen.transcript()};
}

TEST(DirLookup, CopiesTheEntrysDescription) {
  // Guards the layout the cases rely on: the text begins right after column 33.
  ASSERT_EQ(entry("TEST.ZIP", "").size(), 33u);
  struct Case {
    const char* label;
    std::string name;
    std::string dir;
    bool found;
    Lines tmp;
  };
  const std::string other = entry("OTHER.ZIP", "Another file");
  // What the cases pin down: the description runs from the entry line through the lines that start
  // with a space, taking text from column 34; an empty line or any other line ends it; a duplicate
  // entry directly after the first is included; names match whole, case aside, after trimming; an
  // entry after a Ctrl-Z mark is still found; NUL bytes are removed.
  const Case cases[] = {
      {"entry line and continuation lines",
       "TEST.ZIP",
       crlf({"Uploads", other, more("other more"), entry("TEST.ZIP", "Test archive"),
             more("second line"), more("third line"), entry("NEXT.ZIP", "Next"), more("next")}),
       true,
       {"Test archive", "second line", "third line"}},
      {"entry line alone",
       "TEST.ZIP",
       crlf({entry("TEST.ZIP", "Only line"), other}),
       true,
       {"Only line"}},
      {"entry line of 33 characters", "TEST.ZIP", crlf({entry("TEST.ZIP", ""), other}), true, {""}},
      {"no entry", "TEST.ZIP", crlf({other, more("TEST.ZIP")}), false, {}},
      {"an empty line ends the description",
       "TEST.ZIP",
       crlf({entry("TEST.ZIP", "mine"), "", more("not mine")}),
       true,
       {"mine"}},
      {"any line that starts with a space continues it, text from column 34",
       "TEST.ZIP",
       crlf({entry("TEST.ZIP", "mine"), columnsLine({{2, "loose"}, {34, "from 34"}}), " short"}),
       true,
       {"mine", "from 34", ""}},
      {"lower-case name", "TEST.ZIP", crlf({entry("test.zip", "lower")}), true, {"lower"}},
      {"spaces before the name",
       "TEST.ZIP",
       crlf({other, columnsLine({{3, "TEST.ZIP"}, {17, "12345"}, {34, "indented"}})}),
       true,
       {"indented"}},
      {"a name of 12 characters",
       "LONGNAME.ZIP",
       crlf({entry("LONGNAME.ZIP", "long")}),
       true,
       {"long"}},
      {"a name is matched whole", "TEST", crlf({entry("TEST.ZIP", "not TEST")}), false, {}},
      {"a duplicate entry directly after is taken too",
       "TEST.ZIP",
       crlf({entry("TEST.ZIP", "first"), more("first more"), entry("TEST.ZIP", "second"),
             more("second more"), other, entry("TEST.ZIP", "third")}),
       true,
       {"first", "first more", "second", "second more"}},
      {"a duplicate after another line is not",
       "TEST.ZIP",
       crlf({entry("TEST.ZIP", "first"), other, entry("TEST.ZIP", "second")}),
       true,
       {"first"}},
      {"Ctrl-Z ends the file",
       "TEST.ZIP",
       crlf({other}) + entry("TEST.ZIP", "before Ctrl-Z") + "\x1a\r\n" + more("after"),
       true,
       {"before Ctrl-Z"}},
      {"lines after a Ctrl-Z end mark are lines",
       "TEST.ZIP",
       crlf({other}) + "\x1a" + crlf({entry("TEST.ZIP", "appended by the BBS"), more("more")}),
       true,
       {"appended by the BBS", "more"}},
      {"bare LF line ends",
       "TEST.ZIP",
       other + "\n" + entry("TEST.ZIP", "mine") + "\n" + more("more") + "\n" + other + "\n",
       true,
       {"mine", "more"}},
      {"a NUL is no part of the text",
       "TEST.ZIP",
       crlf({entry("TEST.ZIP", std::string("NUL\0here", 8))}),
       true,
       {"NULhere"}},
      {"a last line without CR LF",
       "TEST.ZIP",
       crlf({other}) + entry("TEST.ZIP", "last"),
       true,
       {"last"}},
  };
  // Full mode, so each case checks both the result and the exact TMP_ID.DIZ, its lines ended with
  // CR LF.
  for (const auto& c : cases) {
    const Lookup result = lookUp(c.name, c.dir, false);
    EXPECT_EQ(result.found, c.found) << c.label;
    EXPECT_EQ(result.tmp, crlf(c.tmp)) << c.label;
  }
}

TEST(DirLookup, LeavesOutTheLinesTheExclusionListNames) {
  // The expected TMP_ID.DIZ shows which list lines take effect: a description line is dropped when
  // it starts, case aside, with "-- Uploaded by" or with "file  " including its two spaces; the
  // entries "AB" and "x" and the line starting with a semicolon drop nothing here.
  const std::string xld = crlf({"; -- UPLOADED BY is not a comment here", "AB", "x", "",
                                "-- Uploaded by", "file  ", "; comment"});
  const std::string dir =
      crlf({entry("TEST.ZIP", "-- UPLOADED BY sysop"), more("File  list"), more("File list"),
            more("AB is kept"), more("; comment kept"), more("file"), more("-- uploaded by you"),
            entry("GONE.ZIP", "-- uploaded by sysop"), more("FILE  LIST")});
  const Lookup kept = lookUp("TEST.ZIP", dir, false, &xld);
  EXPECT_TRUE(kept.found);
  EXPECT_EQ(kept.tmp, crlf({"File list", "AB is kept", "; comment kept", "file"}));
  // Every line of GONE.ZIP's description is excluded: it still counts as found, and TMP_ID.DIZ is
  // written empty.
  const Lookup allExcluded = lookUp("GONE.ZIP", dir, false, &xld);
  EXPECT_TRUE(allExcluded.found);
  EXPECT_EQ(allExcluded.tmp, "");
}

TEST(DirLookup, AnExclusionListWithBareLfLineEnds) {
  // Bare LF ends in QUILLET.XLD still separate its lines: both listed starts are dropped from the
  // description.
  const std::string xld = "; comment\n-- Uploaded by\nfile\n";
  const std::string dir = crlf({entry("TEST.ZIP", "-- uploaded by sysop"), more("File list"),
                                more("kept")});
  EXPECT_EQ(lookUp("TEST.ZIP", dir, false, &xld).tmp, crlf({"kept"}));
}

TEST(DirLookup, QuickCheckComparesTheStartOfEachLine) {
  struct Case {
    const char* label;
    std::string name;
    std::string dir;
    bool found;
  };
  // The quick check compares only the first characters of each line, as many as the name has, case
  // aside: a name that is indented or inside a description is missed, and "TEST" matches the start
  // of "TEST.ZIP".
  const Case cases[] = {
      {"entry", "TEST.ZIP", crlf({entry("OTHER.ZIP", "x"), entry("TEST.ZIP", "y")}), true},
      {"lower-case name", "TEST.ZIP", crlf({entry("test.zip", "y")}), true},
      {"spaces before the name", "TEST.ZIP", crlf({"  " + entry("TEST.ZIP", "y")}), false},
      {"the start of a longer name", "TEST", crlf({entry("TEST.ZIP", "y")}), true},
      {"the name in a description", "TEST.ZIP",
       crlf({more("TEST.ZIP"), entry("A.ZIP", "TEST.ZIP")}), false},
      {"after a Ctrl-Z end mark: appended by the BBS", "TEST.ZIP",
       entry("A.ZIP", "y") + "\x1a" + crlf({entry("TEST.ZIP", "y")}), true},
  };
  for (const auto& c : cases) {
    const Lookup result = lookUp(c.name, c.dir, true);
    EXPECT_EQ(result.found, c.found) << c.label;
    EXPECT_EQ(result.tmp, "(none)") << c.label;
  }
}

TEST(DirLookup, TellsTheScreenAndTheTrace) {
  const std::string dir = crlf({entry("TEST.ZIP", "y")});
  // The screen line is the same in both modes; only found or not found differs.
  EXPECT_EQ(lookUp("TEST.ZIP", dir, false).screen,
            "Checking for PCBoard description...  found.\n\n");
  EXPECT_EQ(lookUp("NONE.ZIP", dir, true).screen,
            "Checking for PCBoard description...  not found.\n\n");

  ArchiverRun a;
  a.t.drive.put("PCB/DIR1", dir);
  a.t.run.options.dirFile = "C:\\PCB\\DIR1";
  // The trace file gets the lookup's line after what it already held.
  a.t.run.trace.open(a.t.run.fs(), "C:\\QUILLET.DBG", "first");
  const std::vector<std::string> names = {"TEST.ZIP"};
  DirFile(a.t.run, names).lookUp("TEST.ZIP");
  a.t.run.trace.close();
  EXPECT_EQ(a.t.drive.read("QUILLET.DBG"), crlf({"first", "Checking for PCBoard description"}));
}

TEST(DirLookup, AMissingDirFileIsAFileError) {
  // In both modes a missing DIR file raises a DOS file-not-found error, with the DIR file left as
  // the run's current file.
  for (const bool infoOnly : {false, true}) {
    ArchiverRun a;
    a.t.drive.makeDirectory("PCB");
    a.t.run.options.dirFile = "C:\\PCB\\DIR1";
    a.t.run.options.infoOnly = infoOnly;
    const std::vector<std::string> names = {"TEST.ZIP"};
    try {
      DirFile(a.t.run, names).lookUp("TEST.ZIP");
      ADD_FAILURE() << "no error";
    } catch (const DosError& error) {
      EXPECT_EQ(error.number(), dos_error::kFileNotFound);
    }
    EXPECT_EQ(a.t.run.currentFile(), "C:\\PCB\\DIR1");
  }
}

// A run with one archive, C:\UPLOAD\TEST.ZIP, whose FILE_ID.DIZ waits in the work directory.
struct CommitRun {
  // The DIR file starts with one other entry, and the run log is open so that held lines can be
  // checked.
  CommitRun() {
    u.putDir(crlf({"OTHER.ZIP        500  01-01-93  Another file"}));
    u.openLog();
  }
  // Records the archive's entry and a log line that reports it.
  void decide(const std::string& logLine) {
    u.putWork("FILE_ID.DIZ", "New\r\n");
    ASSERT_TRUE(dir.writeEntry(UploadRun::kArchive, DescriptionKind::kFileIdDiz, u.zip()));
    u.run().logLine(logLine);
  }
  // The decided entry's description line "New" shows only once a commit has written it.
  bool written() const { return u.dir().find("New\r\n") != std::string::npos; }

  UploadRun u;
  std::vector<std::string> names = {UploadRun::kArchive};
  DirFile dir{u.run(), names};
};

TEST(DirFile, CommitsAfter200ArchivesOr5Seconds) {
  CommitRun c;
  c.decide("entry");
  // 199 archives after the edit leave it waiting; the 200th commits.
  for (std::size_t n = 1; n < DirFile::kArchivesPerCommit; ++n) {
    c.dir.archiveDone();
  }
  EXPECT_FALSE(c.written());
  c.dir.archiveDone();
  EXPECT_TRUE(c.written());

  // An empty DIR file, so the next commit's entry is seen afresh; the clock then moves on five
  // seconds with only one more archive done.
  c.u.putDir("");
  c.decide("entry");
  c.dir.archiveDone();
  EXPECT_FALSE(c.written());
  c.u.t.clock.set({1993, 7, 23, 14, 5, 13});  // five seconds later
  c.dir.archiveDone();
  EXPECT_TRUE(c.written());
}

TEST(DirFile, LogLinesWaitForTheCommitAndGoWithAFailedOne) {
  CommitRun c;
  c.decide("lost with its entry");
  const std::string before = c.u.dir();
  ::chmod(c.u.t.drive.host("PCB/UPLOAD.DIR").c_str(), 0444);
  // With the DIR file read-only the commit fails with an access error; the DIR file stays as it
  // was, the failure names it as the current file, and the held log line is dropped with the
  // entry.
  try {
    c.dir.commit();
    ADD_FAILURE() << "no error";
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), dos_error::kPathFileAccessError);
  }
  EXPECT_EQ(c.u.run().currentFile(), UploadRun::kDirFile);
  EXPECT_EQ(c.u.dir(), before);
  ::chmod(c.u.t.drive.host("PCB/UPLOAD.DIR").c_str(), 0644);
  // With no edits waiting, a log line is written at once; lines logged after an edit wait and
  // follow it, in order.
  c.u.run().logLine("written at once");
  c.decide("written with its entry");
  c.u.run().logLine("after it");
  c.dir.commit();
  EXPECT_TRUE(c.written());
  EXPECT_EQ(c.u.log(), crlf({"written at once", "written with its entry", "after it"}));
}

TEST(DirFile, TheCommitAppliesToTheDirFileAsItStandsThen) {
  CommitRun c;
  c.decide("entry");
  // The BBS records an upload while the run goes on.
  const std::string appended = "BBS.ZIP          123  07-23-93  Recorded by the BBS";
  // The commit rereads the DIR file, so the line the BBS appended meanwhile stays and the new
  // entry goes after it.
  c.u.putDir(c.u.dir() + crlf({appended}));
  c.dir.commit();
  EXPECT_EQ(c.u.dir(), crlf({"OTHER.ZIP        500  01-01-93  Another file", appended,
                             "TEST.ZIP           18  03-04-93  New"}));
}

TEST(DirFile, BeforeAFailureIsReportedTheEditsAreCommittedAndTheFailureStillNamed) {
  // Whether or not the commit fails, the reported file stays BROKEN.ZIP; a failed commit leaves
  // the entry unwritten and the log empty.
  for (const bool commitFails : {false, true}) {
    CommitRun c;
    c.decide("entry");
    if (commitFails) {
      ::chmod(c.u.t.drive.host("PCB/UPLOAD.DIR").c_str(), 0444);
    }
    c.u.run().nameFile("C:\\UPLOAD\\BROKEN.ZIP");
    c.dir.commitBeforeFailureReport();
    EXPECT_EQ(c.u.run().currentFile(), "C:\\UPLOAD\\BROKEN.ZIP");
    EXPECT_EQ(c.written(), !commitFails);
    EXPECT_EQ(c.u.log(), commitFails ? "" : crlf({"entry"}));
  }
}

}  // namespace
}  // namespace quillet
