#pragma once

// How dosarc compares member names with the names quillet asks for.

#include <string>
#include <string_view>
#include <vector>

namespace dosarc {

bool equalsIgnoringCase(std::string_view a, std::string_view b);

// True when `stored`, a member name as its archive keeps it, names a member at the archive's
// root called `wanted` in any letter case. Either separator counts, and so does the trailing one
// of a directory entry; a name carrying a directory, a drive letter or "..", never matches.
bool isRootMemberNamed(std::string_view stored, std::string_view wanted);

// The last of `members` that `wanted` accepts, or nullptr. An archive may hold a name twice; the
// last one counts, as it did for the DOS archivers, which extracted in order.
template <typename Member, typename Wanted>
const Member* lastMatching(const std::vector<Member>& members, Wanted wanted) {
  const Member* found = nullptr;
  for (const Member& member : members) {
    if (wanted(member)) {
      found = &member;
    }
  }
  return found;
}

// The last of `members` whose stored name, the field `name`, names a root member called `wanted`.
template <typename Member>
const Member* lastRootMemberNamed(const std::vector<Member>& members, std::string_view wanted,
                                  std::string Member::*name) {
  return lastMatching(
      members, [&](const Member& member) { return isRootMemberNamed(member.*name, wanted); });
}

// The part of a stored name after its last separator.
std::string_view baseNameOf(std::string_view stored);

// Throws unless `name` is a bare file name that is safe to create in the current directory and
// to hand to an archiver: no separator, drive, wildcard or control character, and nothing an
// archiver reads as a switch or a list file.
void requireBareName(std::string_view name);

}  // namespace dosarc
