#pragma once

#include <string>

namespace quillet {

struct RunContext;

// The size in bytes of the archive at `path`, as decimal digits, for the size column of a DIR
// entry. A file that cannot be opened raises DosError (run.currentFile names it).
std::string ArchiveSize(RunContext& run, const std::string& path);

}  // namespace quillet
