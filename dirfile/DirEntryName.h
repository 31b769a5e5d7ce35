#pragma once

#include <string_view>

namespace quillet {

// True when a DIR line is the entry line of the archive: its first 12 characters, spaces trimmed
// from both ends and letters raised, are the archive's (upper-case) name. Shorter lines are
// compared whole.
bool isEntryLineFor(std::string_view line, std::string_view archiveName);

}  // namespace quillet
