#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Pure rules of DOS names and paths, shared by the host file system and its tests.

// Letters a-z to A-Z; every other byte unchanged.
std::string upperAscii(std::string_view text);
constexpr char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// Letters A-Z to a-z; every other byte unchanged.
std::string lowerAscii(std::string_view text);

// A valid 8.3 name: 1-8 name characters, optionally a dot and 1-3 extension characters, none of
// them a blank, a separator, a wildcard or a control character. "." and ".." are not names.
bool isValidDosName(std::string_view name);

// Matches an upper-case 8.3 name against a DOS wildcard pattern: "*" and "?" apply to the name and
// the extension separately, "?" also matches the end of either part, and "*.*" matches names
// without an extension too.
bool matchesDosWildcard(std::string_view pattern, std::string_view name);

bool hasWildcard(std::string_view text);

// A path up to and including its last backslash; empty without one.
std::string directoryPart(std::string_view path);
// A path after its last backslash; the whole text without one.
std::string fileNamePart(std::string_view path);

// A DOS path taken apart: the drive letter it names (0 when none), whether it starts at the root,
// and its components as written (the text ends at a NUL, as DOS paths do).
struct DosPathText {
  char drive = 0;
  bool rooted = false;
  std::vector<std::string> components;
};
DosPathText splitDosPath(std::string_view path);

// Applies "." and ".." to components that start at a root; ".." at the root stays at the root.
std::vector<std::string> normalizeComponents(const std::vector<std::string>& base,
                                             const std::vector<std::string>& relative);

}  // namespace quillet
