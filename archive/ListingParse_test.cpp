/*
 * Checks parseListing against hand-built listings whose lines columnsLine lays out from (column,
 * text) pairs. Table-driven cases run through expectFacts, which compares the count and both dates
 * and tags any failure with the case label. One test gives all seven kinds the same three files.
 * Another covers counts, century order, year 00 and the quirks of each kind. The last two check
 * when no count is found, including counts outside 16 bits and a member name that mimics the ZIP
 * totals rule.
 */
#include "archive/ListingParse.h"

#include <gtest/gtest.h>

#include "archive/ArcType.h"
#include "archive/testing/FakeArchiver.h"

namespace quillet {
namespace {

using testing::columnsLine;
using Lines = std::vector<std::string>;

// The count and the "mm-dd-yy" oldest and newest dates a listing should give; "--" marks a date no
// file line supplied.
struct Expected {
  int count;
  std::string oldest;
  std::string newest;
};

// Uses the vector overload, which reads the lines once for the count and again for the date keys.
void expectFacts(ArchiveKind archiveKind, const Lines& lines, const Expected& expected,
                 const std::string& label) {
  const ListingFacts facts = parseListing(archiveKind, lines);
  EXPECT_EQ(facts.count, expected.count) << label;
  EXPECT_EQ(facts.oldestDate, expected.oldest) << label;
  EXPECT_EQ(facts.newestDate, expected.newest) << label;
}

// Every kind lists three files of 2005, 1994 and 2000, in that order, between its own header and
// totals lines, some of them in lower case.
TEST(ListingParse, ReadsCountAndDatesOfEveryKind) {
  // Each case carries its own listing; the ZIP entry stays empty and is filled in the loop from
  // the fake archiver's text.
  struct Case {
    const char* label;
    ArchiveKind archiveKind;
    Lines lines;
  };
  const Case cases[] = {
      {"ARC",
       ArchiveKind::kArc,
       {columnsLine({{1, "Name"}, {15, "Length"}, {30, "Date"}}),
        columnsLine({{1, "============"}, {15, "========"}, {30, "========="}}),
        columnsLine({{1, "README.TXT"}, {15, "    1234"}, {30, " 2 Nov 05"}}),
        columnsLine({{1, "FILE_ID.DIZ"}, {15, "     321"}, {30, "15 mar 94"}}),
        columnsLine({{1, "Y2K.TXT"}, {15, "      12"}, {30, "04 Jul 00"}}),
        columnsLine({{9, "===="}, {15, "========"}}),
        columnsLine({{6, "Total"}, {14, "   3"}, {19, "    1567"}})}},
      {"ARJ",
       ArchiveKind::kArj,
       {columnsLine({{1, "Processing archive: C:\\UPLOAD\\TEST.ARJ"}}),
        columnsLine(
            {{1, "Filename"}, {16, "Original"}, {25, "Compressed"}, {42, "DateTime modified"}}),
        columnsLine({{1, "------------"}, {16, "--------"}, {42, "-----------------"}}),
        columnsLine({{1, "README.TXT"}, {16, "1234"}, {42, "05-11-02 10:00:00"}}),
        columnsLine({{1, "FILE_ID.DIZ"}, {16, "321"}, {42, "94-03-15 10:00:00"}}),
        columnsLine({{1, "Y2K.TXT"}, {16, "12"}, {42, "00-07-04 10:00:00"}}),
        columnsLine({{1, "------------"}, {16, "--------"}}),
        columnsLine({{1, "    3"}, {7, "files"}, {16, "1567"}})}},
      {"LZH",
       ArchiveKind::kLzh,
       {columnsLine({{1, " Name"}, {15, "Original"}, {43, "Stamp"}}),
        columnsLine({{1, "--------------"}, {15, "--------"}, {43, "--------"}}),
        columnsLine({{1, "README.TXT"}, {15, "1234"}, {43, "05-11-02"}}),
        columnsLine({{1, "FILE_ID.DIZ"}, {15, "321"}, {43, "94-03-15"}}),
        columnsLine({{1, "Y2K.TXT"}, {15, "12"}, {43, "00-07-04"}}),
        columnsLine({{1, "--------------"}, {15, "--------"}}),
        columnsLine({{1, "     3"}, {8, "files"}, {15, "1567"}})}},
      {"PAK",
       ArchiveKind::kPak,
       {columnsLine({{1, "Name"}, {14, "Length"}, {25, "Date"}}),
        columnsLine({{1, "README.TXT"}, {14, "1234"}, {25, "11-02-05"}, {34, "10:00"}}),
        columnsLine({{1, "FILE_ID.DIZ"}, {14, "321"}, {25, "03-15-94"}, {34, "10:00"}}),
        columnsLine({{1, "Y2K.TXT"}, {14, "12"}, {25, "07-04-00"}, {34, "10:00"}}),
        columnsLine({{1, "total"}, {9, "   3"}, {14, "1567"}})}},
      {"ZIP", ArchiveKind::kZip, {}},  // filled below from the shared ZIP layout
      {"SQZ",
       ArchiveKind::kSqz,
       {columnsLine({{1, "Name"}, {20, "Original"}, {42, "Date"}}),
        columnsLine({{1, "README.TXT"}, {20, "1234"}, {42, "11-02-2005"}}),
        columnsLine({{1, "FILE_ID.DIZ"}, {20, "321"}, {42, "03-15-1994"}}),
        columnsLine({{1, "Y2K.TXT"}, {20, "12"}, {42, "07-04-2000"}}),
        columnsLine({{1, "     3"}, {7, "Files."}, {20, "1567"}})}},
      {"ZOO",
       ArchiveKind::kZoo,
       {columnsLine({{1, "Length"}, {10, "CF"}, {25, "Date"}, {36, "Archive Member"}}),
        columnsLine({{1, "--------"}, {10, "---"}, {25, "---------"}, {36, "--------------"}}),
        columnsLine({{1, "    1234"}, {10, "50%"}, {25, " 2 Nov 05"}, {36, "readme.txt"}}),
        columnsLine({{1, "     321"}, {10, "40%"}, {25, "15 Mar 94"}, {36, "file_id.diz"}}),
        columnsLine({{1, "      12"}, {10, " 0%"}, {25, "04 jul 00"}, {36, "y2k.txt"}}),
        columnsLine({{1, "--------"}, {10, "---"}}),
        columnsLine({{1, "    1567"}, {10, "45%"}, {25, "   3"}, {30, "files"}})}},
  };
  for (const auto& c : cases) {
    // A copy, so the ZIP case can append its lines.
    Lines lines = c.lines;
    if (c.archiveKind == ArchiveKind::kZip) {
      std::string text = testing::zipListing(3, {"11-02-05", "03-15-94", "07-04-00"});
      // Each pass takes the text up to the next CRLF as one line, then erases it together with the
      // CRLF; text after the last CRLF is not added.
      for (std::size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2)) {
        lines.push_back(text.substr(0, at));
      }
    }
    // Traced: the keys 051102, 940315 and 000704 become the sort keys 20051102, 19940315 and
    // 20000704, so the oldest is "03-15-94" and the newest "11-02-05", although 00 is the smallest
    // year.
    expectFacts(c.archiveKind, lines, {3, "03-15-94", "11-02-05"}, c.label);
    // A count of 3 alone would not show that the count line was found.
    EXPECT_TRUE(parseListing(c.archiveKind, lines).countFound) << c.label;
  }
}

TEST(ListingParse, HandlesTheListingsEdges) {
  // A PAK totals line with the count 2 in columns 9 to 12, shared by several cases.
  const std::string pakTotal = columnsLine({{1, "Total"}, {9, "   2"}});
  struct Case {
    const char* label;
    ArchiveKind archiveKind;
    Lines lines;
    // The key table has one slot per counted file. In "the first count line counts", pakTotal's 2
    // wins over the later 9, but only one line is dated. One slot stays empty and sorts first, so
    // the oldest date reads "--".
    Expected expected;
  };
  // ARC trace: " 5 Jan 93" gets the padded day 05 and gives 930105. "12 Xyz 92" keeps month 01 and
  // gives 920112. "05 Feb 93" gives 930205. Sorted, these give oldest "01-12-92" and newest
  // "02-05-93".
  const Case cases[] = {
      {"one file: oldest and newest alike",
       ArchiveKind::kPak,
       {columnsLine({{25, "07-23-93"}}), columnsLine({{1, "Total"}, {9, "   1"}})},
       {1, "07-23-93", "07-23-93"}},
      {"dates of one century sort by day",
       ArchiveKind::kPak,
       {columnsLine({{25, "07-23-93"}}), columnsLine({{25, "01-02-92"}}),
        columnsLine({{25, "12-31-92"}}), columnsLine({{1, "Total"}, {9, "   3"}})},
       {3, "01-02-92", "07-23-93"}},
      {"lines after the count-th file line are not read",
       ArchiveKind::kPak,
       {columnsLine({{25, "07-23-93"}}), columnsLine({{25, "01-02-92"}}),
        columnsLine({{25, "12-31-99"}}), pakTotal},
       {2, "01-02-92", "07-23-93"}},
      {"the first count line counts",
       ArchiveKind::kPak,
       {columnsLine({{25, "07-23-93"}}), pakTotal, columnsLine({{1, "Total"}, {9, "   9"}})},
       {2, "--", "07-23-93"}},
      {"fewer file lines than the count: the oldest is empty",
       ArchiveKind::kZip,
       {columnsLine({{31, "07-23-93"}}), columnsLine({{64, "------"}}),
        columnsLine({{63, "      4"}})},
       {4, "--", "07-23-93"}},
      {"no file line at all",
       ArchiveKind::kZip,
       {columnsLine({{64, "------"}}), columnsLine({{63, "      2"}})},
       {2, "--", "--"}},
      {"a count of 0",
       ArchiveKind::kPak,
       {columnsLine({{25, "07-23-93"}}), columnsLine({{1, "Total"}, {9, "   0"}})},
       {0, "--", "--"}},
      {"a negative count counts as none",
       ArchiveKind::kArj,
       {columnsLine({{1, "   -3"}, {7, "FILES"}})},
       {0, "--", "--"}},
      {"ARC and ZOO days get their zero; an unknown month keeps the one before",
       ArchiveKind::kArc,
       {columnsLine({{30, " 5 Jan 93"}}), columnsLine({{30, "12 Xyz 92"}}),
        columnsLine({{30, "05 Feb 93"}}), columnsLine({{6, "TOTAL"}, {14, "   3"}})},
       {3, "01-12-92", "02-05-93"}},
      {"ZOO's year stands in columns 32 and 33",
       ArchiveKind::kZoo,
       {columnsLine({{25, " 7 Aug 01"}, {36, "a.txt"}}), columnsLine({{25, "30 Dec 99"}}),
        columnsLine({{25, "   2"}, {30, "FILES"}})},
       {2, "12-30-99", "08-07-01"}},
      {"year 00 counts only where the field is a whole date",
       ArchiveKind::kPak,
       {columnsLine({{25, "13-01-00"}}), columnsLine({{25, "01-32-00"}}),
        columnsLine({{25, "01/01/00"}}), columnsLine({{25, "01-01-00"}}),
        columnsLine({{25, "12-31-99"}}), pakTotal},
       {2, "12-31-99", "01-01-00"}},
      {"ARC year 00 needs a month name",
       ArchiveKind::kArc,
       {columnsLine({{30, "01 Foo 00"}}), columnsLine({{30, "01 Jan 00"}}),
        columnsLine({{6, "TOTAL"}, {14, "   1"}})},
       {1, "01-01-00", "01-01-00"}},
      {"LZH year 00",
       ArchiveKind::kLzh,
       {columnsLine({{43, "00-02-29"}}), columnsLine({{43, "99-02-28"}}),
        columnsLine({{1, "     2"}, {8, "FILES"}})},
       {2, "02-28-99", "02-29-00"}},
      {"years up to 79 are this century, from 80 the last",
       ArchiveKind::kZip,
       {columnsLine({{31, "01-01-80"}}), columnsLine({{31, "12-31-79"}}),
        columnsLine({{64, "------"}}), columnsLine({{63, "      2"}})},
       {2, "01-01-80", "12-31-79"}},
      {"ARJ: dated lines before the header and the rule under it are no files",
       ArchiveKind::kArj,
       {columnsLine({{42, "93-01-01"}}), columnsLine({{42, "DateTime"}}),
        columnsLine({{42, "93-02-02"}}), columnsLine({{42, "93-03-03"}}),
        columnsLine({{1, "    1"}, {7, "files"}})},
       {1, "03-03-93", "03-03-93"}},
      {"ZIP: the count line follows the first rule in columns 64 to 69",
       ArchiveKind::kZip,
       {columnsLine({{31, "07-23-93"}}), columnsLine({{63, "-------"}}),
        columnsLine({{63, "      1"}}), columnsLine({{64, "------"}}),
        columnsLine({{63, "      7"}})},
       {1, "07-23-93", "07-23-93"}},
  };
  // Year-00 PAK trace: month 13, day 32 and the slashes fail the whole-date test, so the two
  // counted keys are 000101 and 991231. As 20000101 and 19991231 they put 12-31-99 first.
  for (const auto& c : cases) {
    // Last ZIP case: "-------" from column 63 fills the mark columns 64 to 69. The line after it
    // gives the count 1, and the search stops there, so the later rule and its 7 are never read.
    expectFacts(c.archiveKind, c.lines, c.expected, c.label);
  }
}

TEST(ListingParse, ACountIsFoundOnlyWhereTheKindWritesIt) {
  // Column 2 misses PAK's mark column 1, so withoutCount has no count line. zipRuleLast ends on
  // the ZIP mark with nothing after it, and the empty listing has no mark at all.
  const Lines withoutCount = {columnsLine({{25, "07-23-93"}}), columnsLine({{2, "Total 1"}})};
  const Lines zipRuleLast = {columnsLine({{31, "07-23-93"}}), columnsLine({{64, "------"}})};
  for (const auto& [archiveKind, lines] :
       {std::pair{ArchiveKind::kPak, withoutCount}, std::pair{ArchiveKind::kZip, zipRuleLast},
        std::pair{ArchiveKind::kZip, Lines{}}}) {
    // Without a count no date key is collected, so both dates keep their "--" defaults.
    const ListingFacts facts = parseListing(archiveKind, lines);
    EXPECT_FALSE(facts.countFound);
    EXPECT_EQ(facts.count, 0);
    EXPECT_EQ(facts.oldestDate, "--");
    EXPECT_EQ(facts.newestDate, "--");
  }
}

// Member names can stand in the count columns, so a count beyond 16 bits is no count rather than
// an overflow that would end the run.
TEST(ListingParse, ACountBeyondSixteenBitsIsNoCount) {
  // 32767 still lies below 32767.5, the upper bound countValue accepts.
  EXPECT_EQ(parseListing(ArchiveKind::kArj, {columnsLine({{1, "32767"}, {7, "FILES"}})}).count,
            32767);
  // Each of these is expected to fall outside that range, so the count line is treated as missing
  // and the count stays 0.
  for (const char* count : {"32768", "1E+09", "9E9999"}) {
    const ListingFacts facts =
        parseListing(ArchiveKind::kArj, {columnsLine({{1, count}, {7, "FILES"}})});
    EXPECT_FALSE(facts.countFound) << count;
    EXPECT_EQ(facts.count, 0) << count;
  }
  // A member named "-------" makes its file line look like the totals rule, and the next member's
  // name becomes the count.
  const Lines spoofed = {
      columnsLine({{31, "05-06-94"}, {63, "-------"}}),
      columnsLine({{31, "05-06-94"}, {63, "99999"}}),
  };
  // Traced: columns 64 to 69 of the first line hold the mark, so the next line's "99999" is read
  // as the count. It exceeds 32767.5, and because the search returns at the first mark, no count
  // is found.
  EXPECT_FALSE(parseListing(ArchiveKind::kZip, spoofed).countFound);
}

}  // namespace
}  // namespace quillet
