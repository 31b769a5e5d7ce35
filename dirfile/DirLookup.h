#pragma once

#include <string>

namespace quillet {

class RunContext;

// Looks for the archive's entry in the DIR file (run.options.dirFile). In full mode it writes the
// entry's description, less the lines QUILLET.XLD excludes, to TMP_ID.DIZ in the work directory;
// with run.options.infoOnly it is the quick check and writes nothing. Returns dirEntryFound.
bool lookUpDirEntry(RunContext& run, const std::string& archiveName);

}  // namespace quillet
