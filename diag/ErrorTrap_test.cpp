/*
 * Checks runTimeErrorNumber: a DosError keeps its own number, while bad_alloc, out_of_range and
 * any other exception give 7, 9 and 51.
 */
#include "diag/ErrorTrap.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/DosError.h"

namespace quillet {
namespace {

TEST(ErrorTrap, NumbersFailuresThatAreNotFileErrors) {
  EXPECT_EQ(runTimeErrorNumber(DosError(61)), 61);
  EXPECT_EQ(runTimeErrorNumber(std::bad_alloc()), 7);
  EXPECT_EQ(runTimeErrorNumber(std::out_of_range("x")), 9);
  EXPECT_EQ(runTimeErrorNumber(std::runtime_error("x")), 51);
}

}  // namespace
}  // namespace quillet
