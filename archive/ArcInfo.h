#pragma once

#include <string>

#include "archive/ArcType.h"

namespace quillet {

class RunContext;

// An archive's file count and the dates ("mm-dd-yy") of its oldest and newest file.
struct ArchiveStats {
  std::string fileCount;
  std::string oldestDate;
  std::string newestDate;
};

// Lists the archive with its archiver into ARCINFO.LST in the work directory and reads the count
// and dates back from the listing columns of its kind.
ArchiveStats ARCINFO(RunContext& run, const std::string& archivePath, const ArchiveType& type);

// Whether the archiver lists the archive (into ARCINFO.LST) without failing, with the count line
// its kind's listing ends in. Writes nothing to the screen.
bool archiveLists(RunContext& run, const std::string& archivePath, const ArchiveType& type);

}  // namespace quillet
