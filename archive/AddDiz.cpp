#include "archive/AddDiz.h"

#include "archive/ArcInfo.h"
#include "archive/DescriptionFile.h"
#include "archive/FileFingerprint.h"
#include "dos/FileDate.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// The DIR description becomes the FILE_ID.DIZ to add, in place of any other there.
void takeDirDescription(RunContext& run, const std::string& fileIdDiz) {
  removeIfPresent(run, fileIdDiz);
  const std::string dirDescription = run.workDirectory + "TMP_ID.DIZ";
  renameNamed(run, dirDescription, fileIdDiz);
}

// An archive that already holds this very FILE_ID.DIZ, date included (a second /RF run), comes
// back from the add byte for byte as it was, like one whose archiver failed quietly: only the
// member itself tells the two apart. The work directory's FILE_ID.DIZ is replaced by it.
bool alreadyHolds(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                  const std::string& fileIdDiz) {
  run.nameFile(fileIdDiz);
  const FileFingerprint added = fingerprintOf(run.fs(), fileIdDiz);
  if (!extractMember(run, archiveName, type, "FILE_ID.DIZ")) {
    return false;
  }
  run.nameFile(fileIdDiz);
  return fingerprintOf(run.fs(), fileIdDiz) == added;
}

// Runs the add command and judges it by its exit status and by whether the archive changed: an
// archiver that fails quietly leaves the archive as it was.
bool addToArchive(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                  const std::string& fileIdDiz) {
  const std::string archivePath = run.options.archiveDir + archiveName;
  run.nameFile(archivePath);
  const FileFingerprint before = fingerprintOf(run.fs(), archivePath);
  const int status =
      run.platform.shell.run(type.addCommand + archivePath + " " + fileIdDiz + " > NUL");
  run.nameFile(archivePath);
  const FileFingerprint after = fingerprintOf(run.fs(), archivePath);
  if (status != 0) {
    return false;
  }
  return after != before || alreadyHolds(run, archiveName, type, fileIdDiz);
}

}  // namespace

bool addFileIdDiz(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                  DescriptionKind descriptionKind) {
  const std::string archivePath = run.options.archiveDir + archiveName;
  const std::string fileIdDiz = run.workDirectory + "FILE_ID.DIZ";
  const bool replacing = descriptionKind == DescriptionKind::kFileIdDiz && run.options.replaceDiz;
  run.traceLine("Adding FILE_ID.DIZ to archive - " + archivePath);
  run.screen().write(replacing ? "Replacing FILE_ID.DIZ ...  "
                               : "Adding FILE_ID.DIZ to archive...  ");

  if (descriptionKind == DescriptionKind::kNone || replacing) {
    takeDirDescription(run, fileIdDiz);
  }
  std::string archiveDate;
  std::string archiveTime;
  int dateError = 0;
  dos::GETFILDT(run.fs(), archivePath, archiveDate, archiveTime, dateError);
  // Listed before the add, so that the new FILE_ID.DIZ does not count as the newest file.
  const ArchiveStats stats = ARCINFO(run, archivePath, type);
  int ignored = 0;
  dos::SETFILDT(run.fs(), fileIdDiz, stats.newestDate, archiveTime, ignored);

  const bool added = addToArchive(run, archiveName, type, fileIdDiz);
  if (dateError == 0) {
    dos::SETFILDT(run.fs(), archivePath, archiveDate, archiveTime, ignored);
  }
  removeIfPresent(run, fileIdDiz);
  run.screen().writeLine(added ? "Done." : "failed.");
  run.screen().newLine();
  return added;
}

}  // namespace quillet
