#pragma once

#include <string>

#include "archive/ArcType.h"

namespace quillet {

struct RunContext;

// Decides, for one archive of a known kind, which description to look for and what to write, and
// reports the outcome in the run log and the results line. Sets the stage codes 6 to 9.
void applyDecisionRules(RunContext& run, const std::string& archiveName, ArchiveType& type,
                        std::string& resultsLine);

}  // namespace quillet
