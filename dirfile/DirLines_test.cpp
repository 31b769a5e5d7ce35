/*
 * Checks the DIR line helpers against worked cases: entry leads and their size column, the single
 * wrap of DESC.SDI text, the info-line labels at column 34, and the entry-name match from
 * DirEntryName.
 */
#include "dirfile/DirLines.h"

#include <gtest/gtest.h>

#include "dirfile/DirEntryName.h"

namespace quillet {
namespace {

// The size ends in column 21: "TEST.ZIP" has 8 characters and "1234" has 4, so 9 spaces go between
// them. A 12-character name with a 9-digit size fills exactly 21 columns and needs no space. A
// 10-digit size would make 22, so one space separates them.
TEST(DirLines, EntryLeadEndsTheSizeInColumn21) {
  struct Case {
    const char* name;
    const char* size;
    const char* lead;
  };
  const Case cases[] = {
      {"TEST.ZIP", "1234", "TEST.ZIP         1234  03-04-93  "},
      {"ABCDEFGH.ZIP", "123456789", "ABCDEFGH.ZIP123456789  03-04-93  "},  // exactly 21: no space
      {"ABCDEFGH.ZIP", "1234567890", "ABCDEFGH.ZIP 1234567890  03-04-93  "},  // too long: one
      {"A", "0", "A                   0  03-04-93  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entryLead(c.name, c.size, "03-04-93"), c.lead) << c.name << " " << c.size;
  }
  EXPECT_EQ(entryLead("TEST.ZIP", "1234", "03-04-93").size(), 33u);  // description from column 34
}

// In the 60-character text the last space inside the column is at index 39, so the entry line
// keeps 39 a's and that space is dropped. When the first 45 characters hold no space, the cut
// falls at 45. A space at index 45 lies past the column, so it begins the continuation. A leading
// space leaves the entry line holding only the lead.
TEST(DirLines, DescSdiLinesWrapOnceAtTheDescriptionColumn) {
  const std::string lead = "LEAD  ";
  const std::string cont = std::string(31, ' ') + "| ";
  const std::string fortyFive(45, 'x');
  const std::string sixty = std::string(39, 'a') + " " + std::string(20, 'b');
  const std::string noSpace = std::string(50, 'w') + " tail";
  const std::string spaceAt46 = fortyFive + " after";
  const std::string longRest = std::string(44, 'a') + " " + std::string(60, 'c');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {lead}},
      {fortyFive, {lead + fortyFive}},
      {sixty, {lead + std::string(39, 'a'), cont + std::string(20, 'b')}},
      {noSpace, {lead + std::string(45, 'w'), cont + "wwwww tail"}},
      {spaceAt46, {lead + fortyFive, cont + " after"}},
      {" " + std::string(50, 'z'), {lead, cont + std::string(50, 'z')}},
      {longRest, {lead + std::string(44, 'a'), cont + std::string(60, 'c')}},  // rest unwrapped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(descSdiEntry(lead, c.text), c.lines) << c.text;
  }
}

// The label must start at index 33 and its case must match. "Files:" must be followed by a space,
// while "Newest:" and "Oldest:" need none.
TEST(DirLines, RecognisesInfoLinesByTheLabelInColumn34) {
  const std::string cont = std::string(31, ' ') + "| ";
  EXPECT_TRUE(isInfoLine(cont + "Files: 3 Newest: 07-23-93 Oldest: 01-02-92"));
  EXPECT_TRUE(isInfoLine(cont + "Newest: 07-23-93"));
  EXPECT_TRUE(isInfoLine(cont + "Oldest:01-02-92"));
  EXPECT_TRUE(isInfoLine(std::string(33, '-') + "Files: 3"));  // columns 1 to 33 are not tested
  EXPECT_FALSE(isInfoLine(cont + "Files:3"));
  EXPECT_FALSE(isInfoLine(cont + "files: 3"));
  EXPECT_FALSE(isInfoLine(cont + "3 files, Newest: 07-23-93"));
  EXPECT_FALSE(isInfoLine(" Files: 3"));
  EXPECT_FALSE(isInfoLine(cont + "Files:"));
}

// Blanks in front of the name are ignored, and letters match in any case. The trimmed field must
// equal the name exactly, so a longer name, a shorter one, or digits packed against it all fail.
TEST(DirEntryName, MatchesTheTrimmedNameFieldInAnyCase) {
  struct Case {
    const char* line;
    bool matches;
  };
  const Case cases[] = {
      {"TEST.ZIP         1234  03-04-93  Text", true},
      {"test.Zip         1234  03-04-93  Text", true},
      {"  TEST.ZIP       1234  03-04-93  Text", true},
      {"TEST.ZIP", true},
      {"TEST.ZIPX        1234  03-04-93  Text", false},
      {"TEST.ZI", false},
      {"TEST.ZIP12345678", false},  // the twelfth column is still part of the name field
      {"", false},
      {"                               | TEST.ZIP", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isEntryLineFor(c.line, "TEST.ZIP"), c.matches) << c.line;
  }
}

}  // namespace
}  // namespace quillet
