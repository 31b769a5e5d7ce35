#pragma once

#include <memory>

#include "platform/FileSystem.h"

namespace quillet {

class RunContext;

// QUILLET.ERR in the home directory (in the current directory while the home is not known yet),
// emptied: it holds the last report only. It becomes the current file name, so read the name of
// the failing file first.
std::unique_ptr<DosFile> openErrorFile(RunContext& run);

}  // namespace quillet
