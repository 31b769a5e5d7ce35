#pragma once

#include <string>
#include <vector>

namespace quillet {

class RunContext;

// The names (no path) of the archives to process, in order: a specification holding "*" is
// expanded and sorted ascending; any other names one file, with no existence test here.
std::vector<std::string> buildArchiveList(RunContext& run);

}  // namespace quillet
