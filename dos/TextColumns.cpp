/*
 * Takes columns and line ends and trims blanks. Every result is a view into the caller's text, so
 * the text must outlive the results.
 */
#include "dos/TextColumns.h"

namespace quillet::dos {

std::string_view columns(std::string_view line, std::size_t first, std::size_t count) {
  // Column 0, and any first column past the end, give nothing. This also keeps substr from
  // throwing when first - 1 is beyond the size.
  if (first == 0 || first > line.size()) {
    return {};
  }
  // substr cuts the count to what the line holds: columns("ABCDEF", 5, 9) gives "EF".
  return line.substr(first - 1, count);
}

std::string_view columnsFrom(std::string_view line, std::size_t first) {
  return columns(line, first, std::string_view::npos);
}

std::string_view lastChars(std::string_view line, std::size_t count) {
  // A count at or above the line's size gives the whole line.
  return count >= line.size() ? line : line.substr(line.size() - count);
}

std::string_view leftTrimmed(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  // An all-blank or empty text gives an empty view.
  return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

std::string_view rightTrimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trimmed(std::string_view text) {
  return rightTrimmed(leftTrimmed(text));
}

}  // namespace quillet::dos
