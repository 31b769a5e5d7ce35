#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillet::dos {

// Columns of a text line, counted from 1 as listings and the DIR file number them. A range that
// runs past the end of the line gives what the line holds there, possibly nothing.
std::string_view columns(std::string_view line, std::size_t first, std::size_t count);
std::string_view columnsFrom(std::string_view line, std::size_t first);
std::string_view lastChars(std::string_view line, std::size_t count);

// Trimming removes blanks (20h) only, never tabs or other white space.
std::string_view leftTrimmed(std::string_view text);
std::string_view rightTrimmed(std::string_view text);
std::string_view trimmed(std::string_view text);

}  // namespace quillet::dos
