#pragma once

#include <string>

#include "archive/ArcType.h"
#include "archive/DescriptionFile.h"

namespace quillet {

class DirEdits;
class RunContext;

// The two updates of an archive's DIR entry. Each shows its progress and records its change in
// `edits`; the DIR file itself changes when the edits are committed. File failures raise DosError
// with the run's current file naming the file.

// The archive's entry from the description file in the work directory (FILE_ID.DIZ for
// description kind 1, DESC.SDI for 2), which is then removed: it replaces an existing entry where
// it stands, else goes at the end. The entry line gets the archive's current size and date; with
// run.options.infoLine an info line ends the description. Returns false, recording nothing and
// keeping the description file, when the archive's date cannot be read.
bool writeDirEntry(RunContext& run, DirEdits& edits, const std::string& archiveName,
                   DescriptionKind descriptionKind, const ArchiveType& type);

// The info lines of the archive's entry replaced by a fresh one after the rest of its description,
// which stays as it is. Returns false, recording nothing, when the DIR file holds no entry line
// for the archive (`hasEntryLine`).
bool refreshInfoLine(RunContext& run, DirEdits& edits, bool hasEntryLine,
                     const std::string& archiveName, const ArchiveType& type);

}  // namespace quillet
