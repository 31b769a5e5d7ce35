#pragma once

#include <string>

namespace quillet {

struct RunContext;

// An archive's length in bytes as decimal digits, for the size column of a DIR entry.
std::string ArchiveSize(RunContext& run, const std::string& archivePath);

}  // namespace quillet
