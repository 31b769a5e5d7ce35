#include "run/Decision.h"

namespace quillet {

// For now a file of a known kind ends after its type line.
void applyDecisionRules(RunContext&, const std::string&, ArchiveType&, std::string&) {}

}  // namespace quillet
