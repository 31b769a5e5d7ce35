/*
 * Drives getDescriptionFile through a fake archiver whose members the test sets, and checks the
 * work-directory file, the commands run, the screen transcript and the trace. The cases pin down
 * how FILE_ID.DIZ is rewrapped at 45 columns and cut at 450 characters, and how DESC.SDI is cut at
 * 80 bytes.
 */
#include "archive/DescriptionFile.h"

#include <gtest/gtest.h>

#include "archive/testing/FakeArchiver.h"
#include "platform/testing/TempDrive.h"

namespace quillet {
namespace {

using testing::ArchiverRun;
using testing::crlf;

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// What FILE_ID.DIZ holds after the check, for an archive whose FILE_ID.DIZ holds `extracted`.
std::string checkedDiz(const std::string& extracted) {
  ArchiverRun a;
  a.members["FILE_ID.DIZ"] = extracted;
  EXPECT_EQ(getDescriptionFile(a.t.run, "TEST.ZIP", archiveTypeOf(ArchiveKind::kZip)),
            DescriptionKind::kFileIdDiz);
  // The rewrite must have taken the original's name, leaving no NEW_ID.DIZ behind.
  EXPECT_FALSE(a.inWork("NEW_ID.DIZ"));
  return a.work("FILE_ID.DIZ");
}

TEST(DescriptionFile, RewrapsAFileIdDizWithALineWiderThan45) {
  // Sixty-four copies of "abcdef " give 448 characters and "abcdefgh" adds 8, so 456 in all; the
  // cut at 450 leaves "ab" of the last word.
  const std::string sevens = repeated("abcdef ", 64) + "abcdefgh";  // 456 characters
  struct Case {
    const char* label;
    std::string extracted;
    std::string checked;
  };
  // In the 450 case each line holds six words: 41 characters, since a seventh would make 48, past
  // 45. Ten such lines use 420 characters with their blanks, and the last line takes the remaining
  // 30. A line of exactly 45 characters is not too wide and stays untouched.
  const Case cases[] = {
      {"lines of 45 or less stay byte for byte",
       "Quillet test archive\r\n" + std::string(45, '=') + "\r\n\r\nend\x1a junk",
       "Quillet test archive\r\n" + std::string(45, '=') + "\r\n\r\nend\x1a junk"},
      {"bare LF line ends are line ends", "short\nlines\nonly\n", "short\nlines\nonly\n"},
      {"46 characters, the last 36 of them trailing blanks",
       crlf({"Short text" + std::string(36, ' '), "More"}), crlf({"Short text More "})},
      {"wrapped before the blank in column 45",
       crlf({"one two three four five six seven eight nine ten eleven twelve"}),
       crlf({"one two three four five six seven eight nine", "ten eleven twelve"})},
      {"empty lines vanish, a line of blanks leaves a double blank",
       crlf({"first", "", "   ", "second" + std::string(40, ' ')}), crlf({"first  second "})},
      {"a joined text of more than 450 is cut there, inside a word", sevens,
       crlf({repeated("abcdef ", 5) + "abcdef", repeated("abcdef ", 5) + "abcdef",
             repeated("abcdef ", 5) + "abcdef", repeated("abcdef ", 5) + "abcdef",
             repeated("abcdef ", 5) + "abcdef", repeated("abcdef ", 5) + "abcdef",
             repeated("abcdef ", 5) + "abcdef", repeated("abcdef ", 5) + "abcdef",
             repeated("abcdef ", 5) + "abcdef", repeated("abcdef ", 5) + "abcdef",
             "abcdef abcdef abcdef abcdef ab"})},
      {"a word of 45 or more is cut at column 45", crlf({std::string(50, 'x') + " tail"}),
       crlf({std::string(45, 'x'), "xxxxx tail"})},
      {"blanks alone after a break give an empty last line",
       crlf({std::string(44, 'a'), std::string(46, ' ')}), crlf({std::string(44, 'a'), ""})},
      {"a byte-order mark does not count towards the width",
       "\xEF\xBB\xBF" + std::string(45, '=') + "\r\n",
       "\xEF\xBB\xBF" + std::string(45, '=') + "\r\n"},
      {"nor is it text when the lines are joined", "\xEF\xBB\xBF" + std::string(46, '=') + "\r\n",
       crlf({std::string(45, '='), "="})},
      {"bare LF lines are joined as lines",
       "short one\nthis line is definitely longer than forty-five chars\n",
       crlf({"short one this line is definitely longer", "than forty-five chars"})},
  };
  // The label names the failing case, since every case goes through the same helper.
  for (const auto& c : cases) {
    EXPECT_EQ(checkedDiz(c.extracted), c.checked) << c.label;
  }
}

// A present FILE_ID.DIZ ends the search: only one extract command runs and DESC.SDI never reaches
// the work directory.
TEST(DescriptionFile, TellsTheScreenAndAsksOnlyForFileIdDizWhenItIsThere) {
  ArchiverRun a;
  // Fifty characters on one line exceed 45, so "formatting..." appears in the transcript.
  a.members["FILE_ID.DIZ"] = std::string(50, 'x');
  a.members["DESC.SDI"] = "never looked at";
  EXPECT_EQ(getDescriptionFile(a.t.run, "TEST.ZIP", archiveTypeOf(ArchiveKind::kZip)),
            DescriptionKind::kFileIdDiz);
  EXPECT_EQ(a.shell.lines,
            std::vector<std::string>{"PKUNZIP -E C:\\UPLOAD\\TEST.ZIP FILE_ID.DIZ > NUL"});
  EXPECT_EQ(a.t.screen.transcript(),
            "Checking archive for FILE_ID.DIZ... found - Checking format... formatting... "
            "done.\n\n");
  EXPECT_FALSE(a.inWork("DESC.SDI"));
  // The current file is the last one named, here the rewrite's name during its rename.
  EXPECT_EQ(a.t.run.currentFile(), "C:\\QUILLET\\NEW_ID.DIZ");  // the last file it renamed
}

TEST(DescriptionFile, CutsADescSdiOfMoreThan80Bytes) {
  struct Case {
    const char* label;
    std::string extracted;
    std::string checked;
    std::string screen;
  };
  // A short DESC.SDI prints "good... " on its own line before "done.", while a rewritten one
  // prints "formatting... done.".
  const std::string good =
      "Checking archive for DESC.SDI... found - Checking format... good... \ndone.\n\n";
  const std::string cut =
      "Checking archive for DESC.SDI... found - Checking format... formatting... done.\n\n";
  // Fifteen copies of "word " give 75 bytes and "last." adds 5, exactly 80, which stays untouched.
  const std::string eighty = repeated("word ", 15) + "last.";
  // For 81 bytes, "word " sixteen times plus "x", the cut falls before a blank and leaves fifteen
  // words and "word", 79 characters. Joined lines keep their own blanks, and a text with no blank
  // in its first 80 bytes stays whole with a blank after it.
  const Case cases[] = {
      {"80 bytes stay as they are", eighty, eighty, good},
      {"81 bytes become one line, cut before a blank", repeated("word ", 16) + "x",
       crlf({repeated("word ", 15) + "word"}), cut},
      {"lines are joined untrimmed", crlf({"  two  ", std::string(77, 'y')}), crlf({"  two  "}),
       cut},
      {"without a blank in the first 80 the text stays whole", std::string(90, 'x'),
       crlf({std::string(90, 'x') + " "}), cut},
      {"bare LF line ends are line ends", repeated("ab\n", 30), crlf({repeated("ab ", 25) + "ab"}),
       cut},
  };
  for (const auto& c : cases) {
    ArchiverRun a;
    a.members["DESC.SDI"] = c.extracted;
    // An ARJ archive is used here; only the extract command differs from the ZIP cases.
    EXPECT_EQ(getDescriptionFile(a.t.run, "TEST.ARJ", archiveTypeOf(ArchiveKind::kArj)),
              DescriptionKind::kDescSdi)
        << c.label;
    EXPECT_EQ(a.work("DESC.SDI"), c.checked) << c.label;
    EXPECT_FALSE(a.inWork("NEW.SDI")) << c.label;
    // FILE_ID.DIZ is always tried first, so every transcript opens with its "not found".
    EXPECT_EQ(a.t.screen.transcript(),
              "Checking archive for FILE_ID.DIZ... not found.\n\n" + c.screen)
        << c.label;
  }
}

// Stale copies in the work directory must not count as found; each is removed before its extract,
// and the archiver leaves nothing.
TEST(DescriptionFile, FindsNothingWhenTheArchiverLeavesNothing) {
  ArchiverRun a;
  a.t.drive.put("QUILLET/FILE_ID.DIZ", "left from the archive before");
  a.t.drive.put("QUILLET/DESC.SDI", "left from the archive before");
  a.t.run.trace.open(a.t.run.fs(), "C:\\QUILLET.DBG", "first");
  EXPECT_EQ(getDescriptionFile(a.t.run, "TEST.ZOO", archiveTypeOf(ArchiveKind::kZoo)),
            DescriptionKind::kNone);
  // The ZOO archiver gets its extract command in lower case.
  EXPECT_EQ(a.shell.lines, (std::vector<std::string>{"zoo e C:\\UPLOAD\\TEST.ZOO FILE_ID.DIZ > NUL",
                                                     "zoo e C:\\UPLOAD\\TEST.ZOO DESC.SDI > NUL"}));
  EXPECT_FALSE(a.inWork("FILE_ID.DIZ"));
  EXPECT_FALSE(a.inWork("DESC.SDI"));
  EXPECT_EQ(a.t.screen.transcript(),
            "Checking archive for FILE_ID.DIZ... not found.\n\n"
            "Checking archive for DESC.SDI... not found.\n\n");
  a.t.run.trace.close();
  // Trace lines end in CR LF, after the line the trace was opened with.
  EXPECT_EQ(a.t.drive.read("QUILLET.DBG"),
            crlf({"first", "Checking for FILE_ID.DIZ", "Checking for DESC.SDI"}));
}

}  // namespace
}  // namespace quillet
