/*
 * Converts text to numbers and numbers to text in the forms the program reads and prints.
 * numericValue first drops blanks, tabs and line feeds. It then copies the leading sign, digits,
 * point and exponent into a string and hands that string to strtod. roundHalfEven relies on lrint
 * in the default round-to-nearest mode. printedNumber and twoDigits do the formatting.
 */
#include "dos/Numbers.h"

#include <cmath>
#include <cstdlib>

namespace quillet::dos {

namespace {

bool ignored(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::string withoutIgnored(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (!ignored(c)) {
      out.push_back(c);
    }
  }
  return out;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

double numericValue(std::string_view text) {
  const std::string s = withoutIgnored(text);
  std::size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    number.push_back(s[i++]);
  }
  bool digits = false;
  while (i < s.size() && isDigit(s[i])) {
    number.push_back(s[i++]);
    digits = true;
  }
  if (i < s.size() && s[i] == '.') {
    number.push_back(s[i++]);
    while (i < s.size() && isDigit(s[i])) {
      number.push_back(s[i++]);
      digits = true;
    }
  }
  // A sign or point with no digit, such as "-" or ".", gives 0. So does "E5".
  if (!digits) {
    return 0.0;
  }
  // A D exponent is rewritten as 'e' so that strtod reads it: "1D2" becomes "1e2", which is 100.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      exponent.push_back(s[j++]);
    }
    bool exponentDigits = false;
    while (j < s.size() && isDigit(s[j])) {
      exponent.push_back(s[j++]);
      exponentDigits = true;
    }
    // An exponent letter with no digits after it is dropped: "3E" reads as 3.
    if (exponentDigits) {
      number += exponent;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

long roundHalfEven(double value) {
  return std::lrint(value);
}

std::string printedNumber(long value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  // -6 prints as "-6 " and 7 prints as " 7 ": the sign position is always one character wide.
  return (value < 0 ? "-" : " ") + digits + " ";
}

std::string twoDigits(int value) {
  const std::string digits = std::to_string(value);
  // 7 becomes "07"; two or more digits pass unchanged.
  return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace quillet::dos
