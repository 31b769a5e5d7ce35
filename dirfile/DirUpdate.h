#pragma once

#include <string>

#include "archive/ArcType.h"
#include "archive/DescriptionFile.h"

namespace quillet {

class RunContext;

// Both updates rewrite the DIR file (run.options.dirFile) through a new copy, QUILLET.DIR in the
// work directory, which then takes the DIR file's place in one step: the DIR file is never edited
// in place, and a failure leaves it whole. Lines outside the archive's entry keep their text and
// order. File failures raise DosError with the run's current file naming the file.

// Writes the archive's entry from the description file in the work directory (FILE_ID.DIZ for
// description kind 1, DESC.SDI for 2): an existing entry is replaced where it stands, else the
// entry goes at the end. The entry line gets the archive's current size and date; with
// run.options.infoLine an info line ends the description. Returns false, with the DIR file
// untouched and the description file kept, when the archive's date cannot be read.
bool writeDirEntry(RunContext& run, const std::string& archiveName, DescriptionKind descriptionKind,
                   const ArchiveType& type);

// Replaces the info lines of the archive's entry with a fresh one after the rest of its
// description, which stays as it is. Returns false, with the DIR file unchanged, when the DIR
// file holds no entry line for the archive.
bool refreshInfoLine(RunContext& run, const std::string& archiveName, const ArchiveType& type);

}  // namespace quillet
