#pragma once

#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace quillet {

class RunContext;

// File operations that first make their file the run's current file, so that the error trap names
// the file a failure happened on. Failures raise DosError.
std::unique_ptr<DosFile> openNamed(RunContext& run, const std::string& path, OpenMode mode);
// EXISTS for any file (attributes 27h); never raises.
bool existsNamed(RunContext& run, const std::string& path);
void removeNamed(RunContext& run, const std::string& path);
// Removes the file when it is there; a file that is not there is no failure.
void removeIfPresent(RunContext& run, const std::string& path);
void renameNamed(RunContext& run, const std::string& from, const std::string& to);

}  // namespace quillet
