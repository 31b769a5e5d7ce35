#include "dirfile/InfoTemplate.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(InfoTemplate, InsertsLabelsAndWidths) {
  struct Case {
    std::string line;
    std::string prepared;
  };
  const Case cases[] = {
      // The help screen's example: each marker swallows one of the two blanks after its digit.
      {"A B /INFO /FMT:'@F1  @O1  @N1'", "Files: @f Oldest: @o Newest: @n"},
      {"A B /INFO /FMT:'@F1 @O1 @N1'", "Files: @fOldest: @oNewest: @n"},  // single blanks run on
      {"A B /INFO /FMT:'@F0 X'", "Files:@fx"},
      {"A B /INFO /FMT:'@F0  X'", "Files:@f x"},
      {"A B /INFO /FMT:'@F X'", "Files:@f"},                // no digit: the two characters still go
      {"A B /INFO /FMT:'@F12X'", "Files:            @fx"},  // two digits are the two
      {"A B /INFO /FMT:'@F 2 Y'", "Files:  @f y"},          // a blank before the digit is skipped
      {"A B /INFO /FMT:'@F2.5 Z'", "Files:  @f5 z"},        // a half goes to the even neighbour
      {"A B /INFO /FMT:'@F3.5 Z'", "Files:    @f5 z"},
      {"A B /INFO /FMT:'@F1 @F1'", "Files: @f@f1"},       // only the first occurrence
      {"A B /INFO /FMT:'TOTAL @F1'", "total Files: @f"},  // other text comes out in lower case
      {"A B /INFO /FMT:'/@N1 @O1'", "/Newest: @nOldest: @o"},
      {"A B /INFO /FMT:'@F1'", "Files: @f"},  // fewer than four characters to replace
      {"A B /INFO /FMT:''", ""},
      {"A B /INFO /FMT:\"@F0 '", "Files:@f"},  // the opening character is not tested
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prepareInfoTemplate(c.line), c.prepared) << c.line;
  }
}

TEST(InfoTemplate, RefusesTemplatesItCannotPrepare) {
  const std::string refused[] = {
      "A B /INFO /FMT:'@F1",       // no closing quote
      "A B /INFO /FMT:",           // nothing after the switch
      "A B /INFO /FMT:'@F-1 X'",   // negative width
      "A B /INFO /FMT:'@N40000'",  // wider than an integer
      "A B /INFO /FMT:'@O9E9'",
  };
  for (const auto& line : refused) {
    EXPECT_THROW(prepareInfoTemplate(line), InfoTemplateError) << line;
  }
  EXPECT_EQ(prepareInfoTemplate("A B /INFO /FMT:'@F-0.4 X'"), "Files:@f.4 x");
}

}  // namespace
}  // namespace quillet
