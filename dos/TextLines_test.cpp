#include "dos/TextLines.h"

#include <gtest/gtest.h>

#include "platform/DosError.h"
#include "platform/testing/TempDrive.h"

namespace quillet::dos {
namespace {

using Lines = std::vector<std::string>;

Lines readAll(const std::string& bytes,
              TextReader::LineEnds ends = TextReader::LineEnds::kCarriageReturn) {
  testing::TempDrive drive;
  drive.put("T.TXT", bytes);
  auto file = drive.fs().open("C:\\T.TXT", OpenMode::kInput);
  TextReader reader(*file, ends);
  Lines lines;
  while (!reader.atEnd()) {
    lines.push_back(reader.readLine());
  }
  return lines;
}

TEST(TextReader, FollowsTheDosLineRules) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\nB", {"A", "B"}},  // a last line without CR LF
      {"A\r\n\r\n", {"A", ""}},
      {"A\rB\r", {"A", "B"}},            // CR alone ends a line
      {"A\nB\r\n", {"A\nB"}},            // a bare LF is an ordinary character
      {"A\n\rB\r\n", {"A\n\rB"}},        // so is a CR right after a bare LF
      {"A\n\r\rB\r\n", {"A\n\r", "B"}},  // only the first CR after it
      {std::string("A\0B\r\n", 5), {"AB"}},
      {"A\r\nB\x1a"
       "C\r\n",
       {"A", "B"}},  // Ctrl-Z ends the file
      {"\x1a", {}},
      {std::string(40000, 'x') + "\r\n", {std::string(40000, 'x')}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readAll(c.bytes), c.lines);
  }
}

TEST(TextReader, CanEndLinesAtABareLineFeed) {
  EXPECT_EQ(readAll("one\ntwo\r\nthree", TextReader::LineEnds::kCarriageReturnOrLf),
            (Lines{"one", "two", "three"}));
}

TEST(TextReader, ReadingPastTheEndIsAnError) {
  testing::TempDrive drive;
  drive.put("T.TXT", "");
  auto file = drive.fs().open("C:\\T.TXT", OpenMode::kInput);
  TextReader reader(*file);
  try {
    reader.readLine();
    FAIL();
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), 62);
  }
}

}  // namespace
}  // namespace quillet::dos
