#pragma once

namespace quillet {

// Where the run stands, shown as a number by the internal-error report ("Debug code: 7"): the
// numbers are the ones users have reported, and stay as they are.
enum class Stage {
  kNotStarted = 0,
  kFindingHome = 1,         // start directory and home directory
  kReadingCommandLine = 2,  // command line, paths, switches, work directory
  kListingArchives = 3,     // the wildcard expanded into the archive list
  kSortingArchives = 4,     // the list sorted, the run log opened, the batch begun
  kCheckingArchive = 5,     // one archive: does it exist, what kind is it
  kDescriptionFile = 6,     // looking for FILE_ID.DIZ or DESC.SDI in the archive
  kDirEntry = 7,            // looking for the archive's entry in the DIR file
  kWritingEntry = 8,        // writing the DIR entry from the description file
  kAddingDiz = 9,           // putting the DIR description into the archive
  kBatchDone = 13,          // the summary shown, the clean-up under way
};

// The number the report shows.
constexpr int stageNumber(Stage stage) {
  return static_cast<int>(stage);
}

}  // namespace quillet
