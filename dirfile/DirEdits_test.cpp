/*
 * Tests DirEdits through its public calls only: each case records edits on a fresh object, applies
 * them to an in-memory DIR file and compares every byte written. The cases check that lines no
 * edit touches keep their bytes and their own line ends, that a Ctrl-Z end mark keeps its place
 * while lines after it still count, that info lines are refreshed, that only the size column
 * changes, and that entries without a place are appended in the order recorded.
 */
#include "dirfile/DirEdits.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/MemoryFile.h"

namespace quillet {
namespace {

using testing::MemoryFile;

// A continuation line: 31 spaces and "| " put the text at column 34, and the leading space is what
// marks the line as part of the entry above.
std::string cont(const std::string& text) {
  return std::string(31, ' ') + "| " + text;
}

const std::string kEntry = "TEST.ZIP         999  01-01-90  Old text";
const std::string kInfo = cont("Files: 2 Newest: 01-01-90 Oldest: 01-01-90");
const std::string kNew = "TEST.ZIP          18  03-04-93  New text";
const std::string kNewInfo = cont("Files: 3 Newest: 03-04-93 Oldest: 01-01-93");

// The callback records the edits before apply runs, so one helper serves every kind of edit; the
// result is the output file's bytes.
std::string applied(const std::string& dir, const std::function<void(DirEdits&)>& record) {
  DirEdits edits;
  record(edits);
  MemoryFile in(dir);
  MemoryFile out;
  edits.apply(in, out);
  return out.bytes();
}

void replaceTest(DirEdits& edits) {
  edits.replaceEntry("TEST.ZIP", {kNew, cont("second")});
}

TEST(DirEdits, LinesNotChangedKeepEveryByteAndTheirOwnLineEnds) {
  struct Case {
    const char* what;
    std::string dir;
    std::string expected;
  };
  // The replacement as the output is expected to hold it: each new line ends with CR LF, even in a
  // file whose other lines end with a bare LF.
  const std::string added = kNew + "\r\n" + cont("second") + "\r\n";
  const Case cases[] = {
      {"NUL and odd bytes, LF and CR line ends",
       std::string("HEAD\0ER\r\n", 9) + "ODD \xff\x01\x1b[2J line\n" + "CR only\r" + kEntry +
           "\r\n" + cont("old") + "\r\nLAST\n",
       std::string("HEAD\0ER\r\n", 9) + "ODD \xff\x01\x1b[2J line\n" + "CR only\r" + added +
           "LAST\n"},
      {"a DIR file with bare LF line ends", "FIRST\n" + kEntry + "\n" + cont("old") + "\nLAST\n",
       "FIRST\n" + added + "LAST\n"},
      {"a Ctrl-Z that ends the file stays at its end", "FIRST\r\n\x1a",
       "FIRST\r\n" + added + "\x1a"},
      {"lines after a Ctrl-Z are lines: the entry the BBS appended is found, the 1Ah kept",
       "FIRST\r\n\x1a" + kEntry + "\r\n" + cont("old") + "\r\nLAST\r\n\x1a",
       "FIRST\r\n\x1a" + added + "LAST\r\n\x1a"},
      {"a Ctrl-Z after a line without its line end", "FIRST\x1a" + kEntry + "\r\n",
       "FIRST\x1a" + added},
      {"a last line without a line end is ended before the new entry", "FIRST",
       "FIRST\r\n" + added},
      {"and so is one before a closing Ctrl-Z", "FIRST\x1a", "FIRST\r\n" + added + "\x1a"},
      {"an empty DIR file", "", added},
      {"only the first entry of the name", kEntry + "\r\nOTHER\r\n" + kEntry + "\r\n",
       added + "OTHER\r\n" + kEntry + "\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(applied(c.dir, replaceTest), c.expected) << c.what;
  }
}

TEST(DirEdits, InfoLinesAreRefreshedInAnEntryThatStays) {
  // Both old info lines go, though a kept continuation line stands between them, and the one fresh
  // line ends the description; the entry line keeps its bare LF.
  const std::string dir = "FIRST\r\n" + kEntry + "\n" + kInfo + "\n" + cont("kept") + "\r\n" +
                          kInfo + "\r\n" + "LAST\r\n";
  EXPECT_EQ(applied(dir, [](DirEdits& edits) { edits.refreshInfoLines("TEST.ZIP", {kNewInfo}); }),
            "FIRST\r\n" + kEntry + "\n" + cont("kept") + "\r\n" + kNewInfo + "\r\nLAST\r\n");
  // No entry: nothing changes.
  EXPECT_EQ(applied("FIRST\r\n", [](DirEdits& edits) { edits.refreshInfoLines("TEST.ZIP", {}); }),
            "FIRST\r\n");
}

// The BBS appends after the end mark a DOS editor left: the edited entry before that mark stays
// before it.
TEST(DirEdits, AnEditedEntryStaysBeforeAnEndMarkThatLinesFollow) {
  struct Case {
    const char* what;
    std::function<void(DirEdits&)> record;
    std::string dir;
    std::string expected;
  };
  const std::string mark = "\x1a";
  const std::string bbs = "BBS.ZIP            5  03-04-93  Uploaded\r\n";
  const std::string old = kEntry + "\r\n" + cont("old") + "\r\n" + kInfo + "\r\n";
  const std::string added = kNew + "\r\n" + cont("second") + "\r\n";
  // In the third case the entry's description line stands after the mark; it is still replaced,
  // and the new lines go before the mark, leaving the mark directly before the BBS line.
  const Case cases[] = {
      {"replaced", replaceTest, old + mark + bbs, added + mark + bbs},
      {"its info line refreshed",
       [](DirEdits& edits) { edits.refreshInfoLines("TEST.ZIP", {kNewInfo}); }, old + mark + bbs,
       kEntry + "\r\n" + cont("old") + "\r\n" + kNewInfo + "\r\n" + mark + bbs},
      {"replaced, with a description line after the mark", replaceTest,
       kEntry + "\r\n" + mark + cont("old") + "\r\n" + bbs, added + mark + bbs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(applied("FIRST\r\n" + c.dir, c.record), "FIRST\r\n" + c.expected) << c.what;
  }
}

TEST(DirEdits, TheSizeColumnTakesTheNewSizeAndNothingElseChanges) {
  struct Case {
    const char* what;
    std::string line;
    std::string size;
    std::string expected;
  };
  // Worked layouts: 8 name characters and 4 digits leave a gap of 9, so the size ends in column
  // 21; 8 and 13 make exactly 21, so no space is left; 10 (leading spaces count) and 13 make 23,
  // past column 21, so one space.
  const Case cases[] = {
      {"size ending in column 21", "TEST.ZIP         999  01-01-90  Text\n", "4321",
       "TEST.ZIP         4321  01-01-90  Text\n"},
      {"a size where two spaces would have stood", "test.zip           9  01-01-90  Text",
       "1234567890123", "test.zip1234567890123  01-01-90  Text"},
      {"a name and size longer than 21 columns: one space",
       "  TEST.ZIP   123456789  01-01-90  Text\r\n", "1234567890123",
       "  TEST.ZIP 1234567890123  01-01-90  Text\r\n"},
      {"the same size: the line as it was", "TEST.ZIP    999   01-01-90 Text\r\n", "999",
       "TEST.ZIP    999   01-01-90 Text\r\n"},
      {"no size after the name: the line as it was", "TEST.ZIP    Offline  Text\r\n", "4321",
       "TEST.ZIP    Offline  Text\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(applied("FIRST\r\n" + c.line + cont("more") + "\r\n",
                      [&](DirEdits& edits) { edits.setSize("TEST.ZIP", c.size); }),
              "FIRST\r\n" + c.expected + cont("more") + "\r\n")
        << c.what;
  }
}

// B.ZIP is replaced where it stands; C.ZIP and A.ZIP have no entry and follow in the order
// recorded, not sorted; D.ZIP's size edit has no entry and adds nothing.
TEST(DirEdits, EntriesWithoutAPlaceGoAtTheEndInTheOrderDecided) {
  const std::string dir = "FIRST\r\nB.ZIP              1  01-01-90  b\r\n";
  EXPECT_EQ(applied(dir,
                    [](DirEdits& edits) {
                      edits.replaceEntry("C.ZIP", {"C.ZIP new"});
                      edits.setSize("D.ZIP", "5");  // no entry: nothing
                      edits.replaceEntry("B.ZIP", {"B.ZIP new"});
                      edits.replaceEntry("A.ZIP", {"A.ZIP new"});
                    }),
            "FIRST\r\nB.ZIP new\r\nC.ZIP new\r\nA.ZIP new\r\n");
}

}  // namespace
}  // namespace quillet
