#pragma once

#include <string>

#include "archive/ArcType.h"
#include "dos/TextLines.h"

namespace quillet {

class RunContext;

// What the description-file check found in an archive, numbered as the program has always
// numbered it.
enum class DescriptionKind {
  kNone = 0,
  kFileIdDiz = 1,
  kDescSdi = 2,
};

// Has the archiver extract FILE_ID.DIZ, else DESC.SDI, from archiveDir + archiveName into the work
// directory, checks it and rewrites it when too wide. Returns the description kind; the checked
// file stays in the work directory.
DescriptionKind getDescriptionFile(RunContext& run, const std::string& archiveName,
                                   const ArchiveType& type);

// Reads a description file taken from an archive. Uploads are made anywhere: a bare LF ends a line
// too, and a UTF-8 byte-order mark at the start is no part of the text.
dos::TextReader descriptionReader(DosFile& file);

// Has the archiver extract `member` from archiveDir + archiveName into the work directory, after
// removing an older copy there; true when the member arrived.
bool extractMember(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                   const std::string& member);

}  // namespace quillet
