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

// Whether the archive holds the work directory's FILE_ID.DIZ, text for text. The archive is asked
// for its member, which takes the work file's place.
bool holdsThisDiz(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                  const std::string& fileIdDiz) {
  run.nameFile(fileIdDiz);
  const FileFingerprint added = fingerprintOf(run.fs(), fileIdDiz);
  if (!extractMember(run, archiveName, type, "FILE_ID.DIZ")) {
    return false;
  }
  run.nameFile(fileIdDiz);
  return fingerprintOf(run.fs(), fileIdDiz) == added;
}

// Runs the add command and judges it by what the archive holds afterwards, the archiver's exit
// status being one witness:
// - an archive left byte for byte as it was took the file only when the archiver succeeded and it
//   already held this very FILE_ID.DIZ (a second /RF run); an archiver that fails quietly leaves
//   it so too;
// - a changed archive took it when the archiver succeeded;
// - a changed archive whose archiver failed (one that dies after putting the new archive in
//   place, say) took it when it holds this FILE_ID.DIZ and still lists; otherwise the add left it
//   damaged, and failed.
bool addToArchive(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                  const std::string& fileIdDiz) {
  const std::string archivePath = run.options.archiveDir + archiveName;
  run.nameFile(archivePath);
  const FileFingerprint before = fingerprintOf(run.fs(), archivePath);
  const int status =
      run.platform.shell.run(type.addCommand + archivePath + " " + fileIdDiz + " > NUL");
  run.nameFile(archivePath);
  const FileFingerprint after = fingerprintOf(run.fs(), archivePath);
  if (after == before) {
    return status == 0 && holdsThisDiz(run, archiveName, type, fileIdDiz);
  }
  if (status == 0) {
    return true;
  }
  return holdsThisDiz(run, archiveName, type, fileIdDiz) && archiveLists(run, archivePath, type);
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
  dos::KeptFileDate archiveDate;
  int dateError = 0;
  dos::keepFileDate(run.fs(), archivePath, archiveDate, dateError);
  // Listed before the add, so that the new FILE_ID.DIZ does not count as the newest file.
  const ArchiveStats stats = ARCINFO(run, archivePath, type);
  int ignored = 0;
  dos::SETFILDT(run.fs(), fileIdDiz, stats.newestDate, archiveDate.time, ignored);

  const bool added = addToArchive(run, archiveName, type, fileIdDiz);
  if (dateError == 0) {
    dos::restoreFileDate(run.fs(), archivePath, archiveDate, ignored);
  }
  removeIfPresent(run, fileIdDiz);
  run.screen().writeLine(added ? "Done." : "failed.");
  run.screen().newLine();
  return added;
}

}  // namespace quillet
