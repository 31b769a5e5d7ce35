#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dirfile/DirEntryName.h"
#include "dirfile/ExclusionList.h"
#include "platform/FileSystem.h"

namespace quillet {

// What the run's scan of the DIR file found for one archive.
struct DirFinding {
  // The lookup's answer: an entry line for the archive, or under the quick check a line that
  // starts with its name.
  bool found = false;
  // An entry line by the entry name match: what the updates find and change.
  bool hasEntryLine = false;
  // Full mode: the entry's description texts, from column 34, less the excluded ones: the first
  // entry for the name, and a second entry line for it that stands right after that description.
  std::vector<std::string> texts;
};

// The scan's findings, by archive name; an archive the scan found nothing for has none.
class DirFindings {
 public:
  const DirFinding* find(std::string_view archiveName) const;

 private:
  friend DirFindings scanDirFile(DosFile&, const std::vector<std::string>&, bool,
                                 const ExclusionList&);
  std::unordered_map<std::string, DirFinding, NameHash, std::equal_to<>> byName_;
};

// Reads the DIR file once for all the run's archive names (upper case): the entry lookup for each,
// or with `quickCheck` the quick check (the line's start against the name, no description kept).
// What is kept grows with the archives found, never with the DIR file.
DirFindings scanDirFile(DosFile& dir, const std::vector<std::string>& archiveNames, bool quickCheck,
                        const ExclusionList& exclusions);

}  // namespace quillet
