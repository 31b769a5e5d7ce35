#pragma once

#include <string>

namespace quillet {

class RunContext;

// An archive's length in bytes as decimal digits, for the size column of a DIR entry.
std::string ArchiveSize(RunContext& run, const std::string& archivePath);

}  // namespace quillet
