/*
 * Compares stored member names with requested names, ignoring case, and checks names that are
 * about to be created. Both '/' and '\\' count as separators. Case folding covers only ASCII a to
 * z, so any other byte must match exactly.
 */
#include "MemberName.h"

#include <algorithm>

#include "DosarcError.h"

namespace dosarc {
namespace {

char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isSeparator(char c) {
  return c == '/' || c == '\\';
}

constexpr std::size_t kLongestName = 255;

}  // namespace

// The sizes are compared first, so std::equal never reads past the end of b.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return asciiUpper(x) == asciiUpper(y);
         });
}

bool isRootMemberNamed(std::string_view stored, std::string_view wanted) {
  // Trailing separators are removed first, so "FILE_ID.DIZ/" still matches. A name made only of
  // separators becomes empty.
  while (!stored.empty() && isSeparator(stored.back())) {
    stored.remove_suffix(1);
  }
  // Any separator left after the trim means a directory, a parent reference or a rooted path. A
  // drive prefix with no separator, such as "C:FILE_ID.DIZ", fails only because it differs from
  // `wanted`.
  if (std::any_of(stored.begin(), stored.end(), isSeparator)) {
    return false;
  }
  return equalsIgnoringCase(stored, wanted);
}

std::string_view baseNameOf(std::string_view stored) {
  // rend() - last is the index just after the last separator, or 0 when there is none. For
  // "a/b\\C.TXT" the backslash is at index 3, so the result starts at 4: "C.TXT".
  const auto last = std::find_if(stored.rbegin(), stored.rend(), isSeparator);
  return stored.substr(static_cast<std::size_t>(stored.rend() - last));
}

void requireBareName(std::string_view name) {
  const bool unsafeChar = std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // ':' rules out drive letters, and bytes below 0x20 or equal to 0x7F rule out control
    // characters such as a newline.
    return byte < 0x20 || byte == 0x7F || isSeparator(c) || c == ':' || c == '*' || c == '?';
  });
  const bool readAsOption = !name.empty() && (name[0] == '-' || name[0] == '!' || name[0] == '@');
  // Besides the character rules, the name must not be empty, ".", "..", or longer than 255 bytes.
  if (name.empty() || name == "." || name == ".." || name.size() > kLongestName || unsafeChar ||
      readAsOption) {
    throw DosarcError("not a plain file name: " + std::string(name));
  }
}

}  // namespace dosarc
