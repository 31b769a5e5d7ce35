#pragma once

#include <string>
#include <vector>

namespace quillet {

class RunContext;

// The names (no path) of the archives to process, in order: a specification holding "*" is
// expanded and sorted ascending; any other names one file, with no existence test here.
std::vector<std::string> buildArchiveList(RunContext& run);

// The host paths of the files a wildcard leaves out because their host names are no DOS names;
// none for a single archive.
std::vector<std::string> filesWithoutDosName(RunContext& run);

}  // namespace quillet
