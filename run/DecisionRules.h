#pragma once

#include <functional>
#include <string>

#include "archive/ArcType.h"
#include "archive/DescriptionFile.h"

namespace quillet {

class DirFile;
class RunContext;

// The two lookups the rules choose between: the description file in the archive (returns the
// description kind) and the archive's entry in the DIR file (returns whether it was found).
struct DescriptionLookups {
  std::function<DescriptionKind(RunContext&, const std::string& archiveName,
                                const ArchiveType& type)>
      descriptionFile;
  std::function<bool(RunContext&, const std::string& archiveName)> dirEntry;
};

// The lookups of a real run: the archiver's extraction and the run's DIR file.
DescriptionLookups archiveAndDirLookups(DirFile& dir);

// What became of one archive, for the counts at the end of a run.
enum class FileOutcome {
  kEntryWritten,   // the DIR entry written from the archive's description file
  kEntryReplaced,  // the same under /RP
  kDizAdded,       // a FILE_ID.DIZ made from the DIR entry put into the archive (under /RF too)
  kInfoLine,       // /IO: the info line added
  kLeftAlone,      // nothing to do, or a /CF, /CP or CD-ROM skip
  kFailed,         // the action was tried and did not take
};

// Decides what to do with one archive of known kind: makes the lookups the run mode asks for
// (skipping the file under /CF or /CP when the one description it checks exists), takes at most
// one action (write the DIR entry from the description file, put the DIR description into the
// archive as FILE_ID.DIZ, or under /IO refresh the entry's info line), and reports the outcome in
// the run log and in resultsLine, and returns it. Changes to the DIR file go to `dir` as edits.
// Sets the stages 6 to 9 as it goes. Findings that no rule covers raise the internal error.
FileOutcome decideFile(RunContext& run, DirFile& dir, const std::string& archiveName,
                       const ArchiveType& type, std::string& resultsLine);
FileOutcome decideFile(RunContext& run, DirFile& dir, const std::string& archiveName,
                       const ArchiveType& type, std::string& resultsLine,
                       const DescriptionLookups& lookups);

}  // namespace quillet
