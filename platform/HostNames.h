#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillet {

// Host names seen the DOS way: a DOS path component names the host entry equal to it without
// regard to letter case.

// What a host path names; a link counts as what it points to.
enum class HostKind { kMissing, kFile, kDirectory, kOther };
HostKind hostKindOf(const std::string& host);

// The names in a host directory, "." and ".." left out, sorted; none when it cannot be read.
std::vector<std::string> hostEntries(const std::string& directory);

// The host name in `directory` that a DOS component stands for: the exact name when it exists,
// else the first name equal to it without regard to letter case; nothing when none is.
std::optional<std::string> matchHostName(const std::string& directory,
                                         const std::string& component);

// A name below a host directory.
std::string joinHost(const std::string& root, const std::string& name);

}  // namespace quillet
