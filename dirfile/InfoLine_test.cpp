/*
 * Tests buildInfoLine against a fake archiver listing. It covers the shell command and the trace
 * line the call causes, the default wording, and each template rule: slash dates, the squeeze for
 * counts over 99, fitting to width, and filling only the first marker of a kind.
 */
#include "dirfile/InfoLine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "archive/testing/FakeArchiver.h"

namespace quillet {
namespace {

using testing::ArchiverRun;

const std::string kLinePrefix = std::string(31, ' ') + "| ";

// A ZIP listing of `count` files: the oldest of 03-15-94, the newest of 11-02-05.
std::string listingOf(int count) {
  // Every middle file gets 07-04-00, so the first date is the newest and the last the oldest for
  // any count asked.
  std::vector<std::string> dates(static_cast<std::size_t>(count), "07-04-00");
  dates.front() = "11-02-05";
  dates.back() = "03-15-94";
  return testing::zipListing(count, dates);
}

std::string infoText(const std::string& infoTemplate, bool infoOnly, int count) {
  ArchiverRun a;
  a.listing = listingOf(count);
  a.t.run.options.infoTemplate = infoTemplate;
  a.t.run.options.infoOnly = infoOnly;
  const std::string line = buildInfoLine(a.t.run, "TEST.ZIP", archiveTypeOf(ArchiveKind::kZip));
  EXPECT_TRUE(line.starts_with(kLinePrefix)) << line;
  // min keeps substr from throwing when the line is shorter than the prefix; the EXPECT above has
  // already reported that case.
  return line.substr(std::min(line.size(), kLinePrefix.size()));
}

TEST(InfoLine, ListsTheArchiveAndTracesIt) {
  ArchiverRun a;
  a.listing = listingOf(3);
  a.t.run.trace.open(a.t.run.fs(), "C:\\QUILLET.DBG", "first");
  EXPECT_EQ(buildInfoLine(a.t.run, "TEST.ZIP", archiveTypeOf(ArchiveKind::kZip)),
            kLinePrefix + "Files: 3 Newest: 11-02-05 Oldest: 03-15-94");
  a.t.run.trace.close();
  // The listing comes from one PKUNZIP -V run whose output is redirected into ARCINFO.LST.
  EXPECT_EQ(a.shell.lines,
            std::vector<std::string>{"PKUNZIP -V C:\\UPLOAD\\TEST.ZIP > C:\\QUILLET\\ARCINFO.LST"});
  // The trace keeps the line it was opened with and gains "Getting archive stats" after it.
  EXPECT_EQ(a.t.drive.read("QUILLET.DBG"), testing::crlf({"first", "Getting archive stats"}));
}

TEST(InfoLine, FillsTheWordingOrTheTemplate) {
  constexpr bool kInfoOnly = true;
  constexpr bool kDescription = false;
  const std::string helpExample = "Files: @f Oldest: @o Newest: @n";  // "/FMT:'@f1  @o1  @n1'"
  // Filled, the 9 characters of "a  b  c  ", the 20 of "3 03-15-94 11-02-05 " and 17 x's make 46;
  // oneDouble makes 3 + 20 + 23 = 46 in the same way.
  const std::string threeDoubles = "a  b  c  @f @o @n " + std::string(17, 'x');  // 46 when filled
  const std::string oneDouble = "a  @f @o @n " + std::string(23, 'x');           // 46 when filled
  struct Case {
    const char* label;
    std::string infoTemplate;
    bool infoOnly;
    int count;
    std::string text;
  };
  // Info-only updates remove doubled spaces one at a time until the line fits, while description
  // updates remove them all. Text without doubled spaces is never cut, so the 50-character case
  // stays whole.
  const Case cases[] = {
      {"default wording, info-only update", "", kInfoOnly, 3,
       "Files: 3 Newest: 11-02-05 Oldest: 03-15-94"},
      {"default wording, description update: the same count", "", kDescription, 3,
       "Files: 3 Newest: 11-02-05 Oldest: 03-15-94"},
      {"the help screen's example", helpExample, kInfoOnly, 3,
       "Files: 3 Oldest: 03-15-94 Newest: 11-02-05"},
      {"the help screen's example, description update", helpExample, kDescription, 3,
       "Files: 3 Oldest: 03-15-94 Newest: 11-02-05"},
      {"slash dates", "/" + helpExample, kInfoOnly, 3,
       "Files: 3 Oldest: 03/15/94 Newest: 11/02/05"},
      {"slash dates, description update", "/" + helpExample, kDescription, 3,
       "Files: 3 Oldest: 03/15/94 Newest: 11/02/05"},
      {"count over 99, slash, description update: runs of spaces shrink", "/files:  @f  new: @n",
       kDescription, 120, "files: 120 new: 11/02/05"},
      {"count over 99, slash, info-only update: they stay", "/files:  @f  new: @n", kInfoOnly, 120,
       "files:  120  new: 11/02/05"},
      {"count of 99, slash, description update: they stay", "/files:  @f  new: @n", kDescription,
       99, "files:  99  new: 11/02/05"},
      {"count over 99 without slash: they stay", "files:  @f  new: @n", kDescription, 120,
       "files:  120  new: 11-02-05"},
      {"46 characters, three double spaces, info-only update: one goes", threeDoubles, kInfoOnly, 3,
       "a b  c  3 03-15-94 11-02-05 " + std::string(17, 'x')},
      {"46 characters, three double spaces, description update: all go", threeDoubles, kDescription,
       3, "a b c 3 03-15-94 11-02-05 " + std::string(17, 'x')},
      {"46 characters, one double space, info-only update", oneDouble, kInfoOnly, 3,
       "a 3 03-15-94 11-02-05 " + std::string(23, 'x')},
      {"46 characters, one double space, description update", oneDouble, kDescription, 3,
       "a 3 03-15-94 11-02-05 " + std::string(23, 'x')},
      {"too long without double spaces: never cut", "@f @o @n " + std::string(30, 'y'), kInfoOnly,
       3, "3 03-15-94 11-02-05 " + std::string(30, 'y')},
      {"45 characters with double spaces: untouched", "a  @f @o @n " + std::string(22, 'x'),
       kDescription, 3, "a  3 03-15-94 11-02-05 " + std::string(22, 'x')},
      {"only the first marker of a kind is filled", "@f and @f, @n", kInfoOnly, 3,
       "3 and @f, 11-02-05"},
  };
  // Each case builds a fresh ArchiverRun inside infoText, so no options carry over between cases.
  for (const auto& c : cases) {
    EXPECT_EQ(infoText(c.infoTemplate, c.infoOnly, c.count), c.text) << c.label;
  }
}

}  // namespace
}  // namespace quillet
