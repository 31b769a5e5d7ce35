#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/FileSystem.h"

namespace quillet {

// Holds the regular host file `host` for replacing it (see FileReplacement): an exclusive flock on
// the file itself, taken on the file the name stands for once the lock is held (a holder before
// may have put a new file in its place). Failures name `dosPath`, or the copy's name.
std::unique_ptr<FileReplacement> holdForReplacement(const std::string& host,
                                                    const std::string& dosPath,
                                                    std::chrono::milliseconds waitLimit);

}  // namespace quillet
