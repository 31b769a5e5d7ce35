#pragma once

#include <string>

#include "archive/ArcType.h"

namespace quillet {

class RunContext;

// The info line of an archive: 31 spaces, "| " and the text, in the default wording or from
// run.options.infoTemplate; run.options.infoOnly tells which update is running.
std::string buildInfoLine(RunContext& run, const std::string& archiveName, const ArchiveType& type);

}  // namespace quillet
