#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class RunContext;

// Hint lines (standard error) for a path argument the run refused: the argument as the program
// received it, and what most likely went wrong on the host: a shell that took its backslashes, a
// host path where a DOS path belongs, or a DOS path whose host place is not where the sysop
// thinks (`checked`, the DOS path that was looked for).
std::vector<std::string> refusedPathHints(RunContext& run, std::string_view argumentName,
                                          const std::string& received, const std::string& checked);

}  // namespace quillet
