/*
 * Answers description lookups from a single scan of the DIR file and batches the run's DIR updates
 * as DirEdits. The first edit after a commit starts a wait: it notes the time and holds the run
 * log back; archiveDone counts archives and commits at 200 of them or once 5 seconds have passed
 * since that first edit. A commit writes the edits, clears them and releases the held log lines;
 * when it throws, the edits and held lines are dropped and the failure goes on.
 */
#include "dirfile/DirFile.h"

#include <exception>

#include "dirfile/ArchiveSize.h"
#include "dirfile/DirCommit.h"
#include "dirfile/DirUpdate.h"
#include "dirfile/ExclusionList.h"
#include "dos/TextLines.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

DirFile::DirFile(RunContext& run, const std::vector<std::string>& archiveNames)
    : run_(run), archiveNames_(archiveNames) {}

const DirFindings& DirFile::findings() {
  if (!findings_) {
    const bool quickCheck = run_.options.infoOnly;
    const ExclusionList exclusions = quickCheck ? ExclusionList() : loadExclusionList(run_);
    auto dir = openNamed(run_, run_.options.dirFile, OpenMode::kInput);
    // One scan answers all of archiveNames_; if opening throws, findings_ stays empty and the next
    // lookup opens the file again.
    findings_ = scanDirFile(*dir, archiveNames_, quickCheck, exclusions);
    dir->close();
  }
  return *findings_;
}

bool DirFile::lookUp(const std::string& archiveName) {
  run_.traceLine("Checking for PCBoard description");
  run_.screen().write("Checking for PCBoard description...  ");
  const DirFinding* finding = findings().find(archiveName);
  const bool found = finding != nullptr && finding->found;
  if (!run_.options.infoOnly) {
    // In full mode TMP_ID.DIZ is written even when nothing is found, and is then empty.
    auto tmp = openNamed(run_, run_.workDirectory + "TMP_ID.DIZ", OpenMode::kOutput);
    if (found) {
      for (const std::string& text : finding->texts) {
        dos::writeLine(*tmp, text);
      }
    }
    tmp->close();
  }
  run_.screen().writeLine(found ? "found." : "not found.");
  run_.screen().newLine();
  return found;
}

bool DirFile::writeEntry(const std::string& archiveName, DescriptionKind descriptionKind,
                         const ArchiveType& type) {
  if (!writeDirEntry(run_, edits_, archiveName, descriptionKind, type)) {
    return false;
  }
  recorded();
  return true;
}

bool DirFile::refreshInfoLine(const std::string& archiveName, const ArchiveType& type) {
  const DirFinding* finding = findings().find(archiveName);
  const bool hasEntryLine = finding != nullptr && finding->hasEntryLine;
  if (!quillet::refreshInfoLine(run_, edits_, hasEntryLine, archiveName, type)) {
    return false;
  }
  recorded();
  return true;
}

void DirFile::updateSize(const std::string& archiveName) {
  edits_.setSize(archiveName, ArchiveSize(run_, run_.options.archiveDir + archiveName));
  recorded();
}

// Only the first edit since the last commit starts the clock, so the 5 seconds count from it and
// later edits don't extend the wait.
void DirFile::recorded() {
  if (!waiting_) {
    waiting_ = true;
    firstEditAt_ = run_.platform.clock.steadyMilliseconds();
    run_.log.hold();
  }
}

void DirFile::archiveDone() {
  if (!waiting_) {
    return;
  }
  ++archivesWaiting_;
  const std::int64_t waited = run_.platform.clock.steadyMilliseconds() - firstEditAt_;
  if (archivesWaiting_ >= kArchivesPerCommit || waited >= kMillisecondsPerCommit) {
    commit();
  }
}

void DirFile::commit() {
  if (!waiting_) {
    return;
  }
  // The wait ends before writing, so after a failed commit a further commit does nothing until new
  // edits are recorded.
  waiting_ = false;
  archivesWaiting_ = 0;
  try {
    commitDirEdits(run_, edits_);
  } catch (...) {
    edits_.clear();
    run_.log.dropHeld();
    throw;
  }
  edits_.clear();
  run_.log.release();
}

void DirFile::commitBeforeFailureReport() {
  // Kept because a commit names the DIR file as the current file; restoring it keeps the failed
  // file in the report.
  const std::string failedFile = run_.currentFile();
  try {
    commit();
  } catch (const std::exception&) {
    // The failure that ended the run is the one to report; the edits and their log lines are gone.
  }
  run_.nameFile(failedFile);
}

}  // namespace quillet
