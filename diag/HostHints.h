#pragma once

#include <string>
#include <vector>

namespace quillet {

class RunContext;

// Where a DOS path lies on the host, for the operator (hint lines, standard error): its host
// path, or that its drive is not mapped; and, when QUILLET_DRIVES is not set, that drive C: is
// therefore the host root.
std::vector<std::string> whereOnTheHost(RunContext& run, const std::string& dosPath);

// Writes hint lines beside the screen.
void showHints(RunContext& run, const std::vector<std::string>& lines);

}  // namespace quillet
