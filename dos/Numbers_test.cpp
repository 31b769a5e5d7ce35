/*
 * Checks numericValue, roundHalfEven, printedNumber and twoDigits against fixed values.
 */
#include "dos/Numbers.h"

#include <gtest/gtest.h>

namespace quillet::dos {
namespace {

TEST(Numbers, NumericValueReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // "1 2 3" gives 123 because blanks are removed before parsing. "93-07" stops at the '-', giving
  // 93.
  for (const Case c : {Case{"  12", 12}, Case{"1 2 3", 123}, Case{"\t4\n5x", 45}, Case{"", 0},
                       Case{"abc", 0}, Case{"-7", -7}, Case{" 2.5", 2.5}, Case{"1E2", 100},
                       Case{"93-07", 93}, Case{"0", 0}, Case{"E5", 0}}) {
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << c.text;
  }
}

TEST(Numbers, RoundsHalvesToEven) {
  // Exact halves go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, while 1.5 gives 2.
  EXPECT_EQ(roundHalfEven(0.5), 0);
  EXPECT_EQ(roundHalfEven(1.5), 2);
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(2.6), 3);
  EXPECT_EQ(roundHalfEven(-1.5), -2);
}

TEST(Numbers, PrintsLikeTheProgram) {
  EXPECT_EQ(printedNumber(7), " 7 ");
  EXPECT_EQ(printedNumber(-6), "-6 ");
  EXPECT_EQ(printedNumber(0), " 0 ");
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(twoDigits(12), "12");
}

}  // namespace
}  // namespace quillet::dos
