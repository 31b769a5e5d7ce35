/*
 * Turns the command tail into the forms later steps read: the text as received, its upper-case
 * form, a trimmed form, and its first two blank-separated tokens.
 */
#include "run/CommandLine.h"

#include "platform/DosPath.h"

namespace quillet {

std::string rawCommandLine(std::string_view tail) {
  return upperAscii(receivedCommandLine(tail));
}

std::string receivedCommandLine(std::string_view tail) {
  // The view has an explicit length of 2, so it holds both CR and NUL, where a plain literal would
  // stop at its NUL. If neither is found, end is npos and substr keeps the whole tail.
  const auto end = tail.find_first_of(std::string_view("\r\0", 2));
  tail = tail.substr(0, end);
  const auto first = tail.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view() : tail.substr(first));
}

std::string trimmedCommandLine(std::string_view raw) {
  const auto first = raw.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = raw.find_last_not_of(' ');
  return std::string(raw.substr(first, last - first + 1));
}

std::optional<PathTokens> splitPaths(std::string_view trimmed) {
  const auto blank = trimmed.find(' ');
  if (blank == std::string_view::npos) {
    return std::nullopt;
  }
  // For "A  B", rest is " B" and rest.find(' ') is 0, so dirFile comes out empty.
  const std::string_view rest = trimmed.substr(blank + 1);
  return PathTokens{std::string(trimmed.substr(0, blank)),
                    std::string(rest.substr(0, rest.find(' ')))};
}

}  // namespace quillet
