#include "dirfile/DirFile.h"

#include <gtest/gtest.h>

#include "archive/testing/FakeArchiver.h"
#include "platform/DosError.h"

namespace quillet {
namespace {

using testing::ArchiverRun;
using testing::columnsLine;
using testing::crlf;
using Lines = std::vector<std::string>;

// An entry line as PCBoard lays it out: name, size, date, description from column 34.
std::string entry(const std::string& name, const std::string& text) {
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

Lookup lookUp(const std::string& name, const std::string& dir, bool infoOnly,
              const std::string* xld = nullptr) {
  ArchiverRun a;
  a.t.drive.put("PCB/DIR1", dir);
  if (xld != nullptr) {
    a.t.drive.put("HOME/QUILLET.XLD", *xld);
  }
  a.t.run.options.dirFile = "C:\\PCB\\DIR1";
  a.t.run.options.infoOnly = infoOnly;
  const std::vector<std::string> names = {name};
  DirFile dirFile(a.t.run, names);
  const bool found = dirFile.lookUp(name);
  return {found, a.inWork("TMP_ID.DIZ") ? a.work("TMP_ID.DIZ") : "(none)", a.t.screen.transcript()};
}

TEST(DirLookup, CopiesTheEntrysDescription) {
  ASSERT_EQ(entry("TEST.ZIP", "").size(), 33u);
  struct Case {
    const char* label;
    std::string name;
    std::string dir;
    bool found;
    Lines tmp;
  };
  const std::string other = entry("OTHER.ZIP", "Another file");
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
      {"a last line without CR LF",
       "TEST.ZIP",
       crlf({other}) + entry("TEST.ZIP", "last"),
       true,
       {"last"}},
  };
  for (const auto& c : cases) {
    const Lookup result = lookUp(c.name, c.dir, false);
    EXPECT_EQ(result.found, c.found) << c.label;
    EXPECT_EQ(result.tmp, crlf(c.tmp)) << c.label;
  }
}

TEST(DirLookup, LeavesOutTheLinesTheExclusionListNames) {
  const std::string xld = crlf({"; -- UPLOADED BY is not a comment here", "AB", "x", "",
                                "-- Uploaded by", "file  ", "; comment"});
  const std::string dir =
      crlf({entry("TEST.ZIP", "-- UPLOADED BY sysop"), more("File  list"), more("File list"),
            more("AB is kept"), more("; comment kept"), more("file"), more("-- uploaded by you"),
            entry("GONE.ZIP", "-- uploaded by sysop"), more("FILE  LIST")});
  const Lookup kept = lookUp("TEST.ZIP", dir, false, &xld);
  EXPECT_TRUE(kept.found);
  EXPECT_EQ(kept.tmp, crlf({"File list", "AB is kept", "; comment kept", "file"}));
  const Lookup allExcluded = lookUp("GONE.ZIP", dir, false, &xld);
  EXPECT_TRUE(allExcluded.found);
  EXPECT_EQ(allExcluded.tmp, "");
}

TEST(DirLookup, QuickCheckComparesTheStartOfEachLine) {
  struct Case {
    const char* label;
    std::string name;
    std::string dir;
    bool found;
  };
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
  EXPECT_EQ(lookUp("TEST.ZIP", dir, false).screen,
            "Checking for PCBoard description...  found.\n\n");
  EXPECT_EQ(lookUp("NONE.ZIP", dir, true).screen,
            "Checking for PCBoard description...  not found.\n\n");

  ArchiverRun a;
  a.t.drive.put("PCB/DIR1", dir);
  a.t.run.options.dirFile = "C:\\PCB\\DIR1";
  a.t.run.trace.open(a.t.run.fs(), "C:\\QUILLET.DBG", "first");
  const std::vector<std::string> names = {"TEST.ZIP"};
  DirFile(a.t.run, names).lookUp("TEST.ZIP");
  a.t.run.trace.close();
  EXPECT_EQ(a.t.drive.read("QUILLET.DBG"), crlf({"first", "Checking for PCBoard description"}));
}

TEST(DirLookup, AMissingDirFileIsAFileError) {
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

}  // namespace
}  // namespace quillet
