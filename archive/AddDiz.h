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
// Returns whether the archive took the file, judged by what the archive holds afterwards: an
// archive left as it was took it only when the archiver succeeded and it already held this very
// FILE_ID.DIZ; a changed archive whose archiver reported a failure took it only when it holds
// this FILE_ID.DIZ and still lists. No work-directory FILE_ID.DIZ is left either way. File
// failures raise DosError with the run's
// current file naming the file.
bool addFileIdDiz(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                  DescriptionKind descriptionKind);

}  // namespace quillet
