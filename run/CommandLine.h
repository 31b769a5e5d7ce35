#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The command tail as the program reads it: leading blanks removed, a to z in upper case, cut
// before the first CR or NUL. Trailing blanks stay.
std::string rawCommandLine(std::string_view tail);
// The same, with its letters as they were typed: what the program received.
std::string receivedCommandLine(std::string_view tail);

// The raw line without leading and trailing blanks.
std::string trimmedCommandLine(std::string_view raw);

// The two paths at the head of the line: the text before the first blank, and the text from there
// to the next blank (or to the end).
struct PathTokens {
  std::string archiveSpec;
  std::string dirFile;
};
// Nothing when the line holds no blank.
std::optional<PathTokens> splitPaths(std::string_view trimmed);

}  // namespace quillet
