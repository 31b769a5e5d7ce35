#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArcType.h"
#include "archive/DescriptionFile.h"
#include "dirfile/DirEdits.h"
#include "dirfile/DirScan.h"

namespace quillet {

class RunContext;

// The run's DIR file (run.options.dirFile). The lookups are answered from one scan of the file for
// all the run's archives, made at the first lookup. The updates are kept as edits and committed
// together: every 200 archives or 5 seconds, and at the end of the run. Until its edits are
// committed the run log holds its lines back, so that it never reports a change a kill lost.
class DirFile {
 public:
  static constexpr std::size_t kArchivesPerCommit = 200;
  static constexpr std::int64_t kMillisecondsPerCommit = 5000;

  // `archiveNames` (upper case) are the archives the run may look up; they outlive this object.
  DirFile(RunContext& run, const std::vector<std::string>& archiveNames);

  // The description lookup: whether the DIR file has the archive's entry. In full mode the entry's
  // description, less the lines QUILLET.XLD excludes, goes to TMP_ID.DIZ in the work directory;
  // with run.options.infoOnly it is the quick check and writes nothing.
  bool lookUp(const std::string& archiveName);

  // The updates of DirUpdate.h, recorded here.
  bool writeEntry(const std::string& archiveName, DescriptionKind descriptionKind,
                  const ArchiveType& type);
  bool refreshInfoLine(const std::string& archiveName, const ArchiveType& type);
  // After a FILE_ID.DIZ was put into the archive: its entry line shows the archive's new size.
  void updateSize(const std::string& archiveName);

  // Called after each archive: commits when the edits have waited long enough.
  void archiveDone();
  // Writes the edits into the DIR file and then the log lines held back for them. When it fails,
  // both are dropped, and the failure goes on.
  void commit();
  // On the way out after a failure: commits what the run decided, keeping the current file of the
  // failure that is reported; a failure of this commit is not reported over it.
  void commitBeforeFailureReport();

 private:
  const DirFindings& findings();
  void recorded();

  RunContext& run_;
  const std::vector<std::string>& archiveNames_;
  std::optional<DirFindings> findings_;
  DirEdits edits_;
  bool waiting_ = false;  // edits wait for a commit
  std::size_t archivesWaiting_ = 0;
  std::int64_t firstEditAt_ = 0;
};

}  // namespace quillet
