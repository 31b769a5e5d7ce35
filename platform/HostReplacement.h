#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace quillet {

// Holds the regular host file `host` for replacing it (see FileReplacement): an exclusive flock on
// the file itself, taken on the file the name stands for once the lock is held (a holder before
// may have put a new file in its place). The copy is `copyName` beside the file. Failures name
// `dosPath`, or `copyDosPath` for the copy.
std::unique_ptr<FileReplacement> holdForReplacement(const std::string& host,
                                                    const std::string& dosPath,
                                                    const std::string& copyName,
                                                    const std::string& copyDosPath,
                                                    std::chrono::milliseconds waitLimit);

}  // namespace quillet
