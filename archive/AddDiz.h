#pragma once

#include <string>

#include "archive/ArcType.h"
#include "archive/DescriptionFile.h"

namespace quillet {

class RunContext;

// Puts a FILE_ID.DIZ into run.options.archiveDir + archiveName with the archive's add command.
// The file added is the DIR description that the lookup left in TMP_ID.DIZ, unless the archive's
// own FILE_ID.DIZ (description kind 1) or DESC.SDI (kind 2) was found and run.options.replaceDiz
// does not ask to replace it. It is dated with the newest file date in the archive's listing and
// the archive's time of day; the archive keeps its own date and time.
//
// Returns whether the archive took the file: false when the archiver reports a failure or leaves
// the archive's bytes as they were, unless the archive already held this very FILE_ID.DIZ. No
// work-directory FILE_ID.DIZ is left either way. File failures raise DosError with
// the run's current file naming the file.
bool addFileIdDiz(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                  DescriptionKind descriptionKind);

}  // namespace quillet
