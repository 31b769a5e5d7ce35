#pragma once

#include <string>
#include <string_view>

namespace quillet::dos {

// The number at the start of a text, blanks, tabs and line feeds ignored anywhere in it; 0 when it
// holds none. Takes a sign, digits, a decimal point and an exponent (E or D).
double numericValue(std::string_view text);

// Rounds to the nearest integer, a half to the even neighbour.
long roundHalfEven(double value);

// A number as the program prints one: a blank (or "-"), the digits and one trailing blank.
std::string printedNumber(long value);

// Two digits with a leading zero: 7 gives "07".
std::string twoDigits(int value);

}  // namespace quillet::dos
