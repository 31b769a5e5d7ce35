/*
 * Parameterized tests pass command lines of the shape sent for each archiver and check the parsed
 * archiver, operation, archive and operand. A second test lists lines that parseCommand must
 * reject. PrintTo names each parameter by its argument list.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DosarcError.h"

namespace dosarc {
namespace {

// The expected parse of one line; operand is an empty string for listing.
struct ParsedCase {
  std::vector<std::string> arguments;
  const char* archiver;
  Operation operation;
  const char* archive;
  const char* operand;
};

// Prints only the arguments, which is enough to tell the cases apart in failure output.
void PrintTo(const ParsedCase& parsed, std::ostream* out) {
  *out << testing::PrintToString(parsed.arguments);
}

class CommandLineAccepts : public testing::TestWithParam<ParsedCase> {};

TEST_P(CommandLineAccepts, TheCommandLinesQuilletSends) {
  const ParsedCase& expected = GetParam();
  const Command command = parseCommand(expected.arguments);
  EXPECT_EQ(command.archiver->name, expected.archiver);
  EXPECT_EQ(command.operation, expected.operation);
  EXPECT_EQ(command.archive, expected.archive);
  EXPECT_EQ(command.operand, expected.operand);
}

// The cases cover case-insensitive archiver and verb names, word verbs with and without an ignored
// switch, switch verbs, and an archive path with a space and a semicolon passed through unchanged.
INSTANTIATE_TEST_SUITE_P(
    DosCommandLines, CommandLineAccepts,
    testing::Values(
        ParsedCase{{"PKUNZIP", "-E", "/up/T.ZIP", "FILE_ID.DIZ"},
                   "PKUNZIP",
                   Operation::Extract,
                   "/up/T.ZIP",
                   "FILE_ID.DIZ"},
        ParsedCase{{"pkunzip", "-v", "/up/T.ZIP"}, "PKUNZIP", Operation::List, "/up/T.ZIP", ""},
        ParsedCase{{"PKZIP", "-A", "/up/T.ZIP", "/w/FILE_ID.DIZ"},
                   "PKZIP",
                   Operation::Add,
                   "/up/T.ZIP",
                   "/w/FILE_ID.DIZ"},
        ParsedCase{{"ARJ", "E", "-e", "/up/T.ARJ", "DESC.SDI"},
                   "ARJ",
                   Operation::Extract,
                   "/up/T.ARJ",
                   "DESC.SDI"},
        ParsedCase{{"ARJ", "A", "-e", "/up/T.ARJ", "/w/FILE_ID.DIZ"},
                   "ARJ",
                   Operation::Add,
                   "/up/T.ARJ",
                   "/w/FILE_ID.DIZ"},
        ParsedCase{{"Arj", "l", "/up/T.ARJ"}, "ARJ", Operation::List, "/up/T.ARJ", ""},
        ParsedCase{{"LHA", "E", "/up/T.LZH", "FILE_ID.DIZ"},
                   "LHA",
                   Operation::Extract,
                   "/up/T.LZH",
                   "FILE_ID.DIZ"},
        ParsedCase{{"ARC", "A", "/up/a b;c.ARC", "/w/FILE_ID.DIZ"},
                   "ARC",
                   Operation::Add,
                   "/up/a b;c.ARC",
                   "/w/FILE_ID.DIZ"}));

TEST(CommandLineRejects, WhatNoDosArchiverWouldTake) {
  // Rejected in order: no arguments, an unknown archiver, an unknown verb, a switch ARJ does not
  // ignore, a switch LHA does not ignore, a verb PKUNZIP lacks, a second verb switch, no verb at
  // all, a missing member name, an extra name for listing, and two files for add.
  const std::vector<std::vector<std::string>> rejected = {
      {},
      {"RAR", "E", "/up/T.RAR", "FILE_ID.DIZ"},
      {"ARJ", "X", "/up/T.ARJ", "FILE_ID.DIZ"},
      {"ARJ", "E", "-r", "/up/T.ARJ", "FILE_ID.DIZ"},
      {"LHA", "E", "-e", "/up/T.LZH", "FILE_ID.DIZ"},
      {"PKUNZIP", "-A", "/up/T.ZIP", "FILE_ID.DIZ"},
      {"PKUNZIP", "-E", "-V", "/up/T.ZIP"},
      {"PKZIP", "/up/T.ZIP", "/w/FILE_ID.DIZ"},
      {"ARC", "E", "/up/T.ARC"},
      {"ARC", "L", "/up/T.ARC", "extra"},
      {"ARC", "A", "/up/T.ARC", "/w/ONE", "/w/TWO"},
  };
  for (const std::vector<std::string>& arguments : rejected) {
    // Printing the arguments shows which line was wrongly accepted.
    EXPECT_THROW(parseCommand(arguments), DosarcError) << testing::PrintToString(arguments);
  }
}

}  // namespace
}  // namespace dosarc
