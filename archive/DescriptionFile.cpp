/*
 * Has the archiver extract FILE_ID.DIZ, or failing that DESC.SDI, into the work directory and puts
 * it into shape there. A FILE_ID.DIZ with any line too wide is joined and rewrapped into
 * NEW_ID.DIZ. A DESC.SDI longer than kSdiLength is joined and cut into NEW.SDI. Either rewrite
 * then replaces the original under the original name. Each step reports its progress on the
 * screen.
 */
#include "archive/DescriptionFile.h"

#include <memory>

#include "archive/DescriptionRewrap.h"
#include "dos/TextLines.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

const std::string kDiz = "FILE_ID.DIZ";
const std::string kNewDiz = "NEW_ID.DIZ";
const std::string kSdi = "DESC.SDI";
const std::string kNewSdi = "NEW.SDI";

// The rewritten file takes the name of the one it was made from.
void replaceByRewrite(RunContext& run, const std::string& original, const std::string& rewrite) {
  // The original is removed first so that the rewrite can take its name.
  removeNamed(run, original);
  renameNamed(run, rewrite, original);
}

void reportNotFound(RunContext& run) {
  run.screen().writeLine("not found.");
  run.screen().newLine();
}

void reportDone(RunContext& run) {
  run.screen().writeLine("done.");
  run.screen().newLine();
}

// Stops at the first line isTooWide rejects; a file whose lines all fit is left byte for byte.
bool dizIsTooWide(RunContext& run, const std::string& path) {
  auto file = openNamed(run, path, OpenMode::kInput);
  dos::TextReader lines = descriptionReader(*file);
  while (!lines.atEnd()) {
    if (isTooWide(lines.readLine())) {
      return true;
    }
  }
  return false;
}

void rewrapDiz(RunContext& run) {
  run.screen().write("formatting... ");
  const std::string dizPath = run.workDirectory + kDiz;
  const std::string newPath = run.workDirectory + kNewDiz;
  std::string text;
  {
    // The scope closes the FILE_ID.DIZ before NEW_ID.DIZ is written and the original is removed.
    auto file = openNamed(run, dizPath, OpenMode::kInput);
    dos::TextReader lines = descriptionReader(*file);
    // All lines become one text first, so that the wrap is free to break the text anew.
    text = joinDizLines(lines);
    file->close();
  }
  auto out = openNamed(run, newPath, OpenMode::kOutput);
  for (const auto& line : wrapDizText(text)) {
    dos::writeLine(*out, line);
  }
  out->close();
  replaceByRewrite(run, dizPath, newPath);
}

void checkDiz(RunContext& run) {
  run.screen().write("found - Checking format... ");
  if (dizIsTooWide(run, run.workDirectory + kDiz)) {
    rewrapDiz(run);
  }
  reportDone(run);
}

void rewriteSdi(RunContext& run, DosFile& sdi) {
  run.screen().write("formatting... ");
  const std::string newPath = run.workDirectory + kNewSdi;
  auto out = openNamed(run, newPath, OpenMode::kOutput);
  dos::TextReader lines = descriptionReader(sdi);
  dos::writeLine(*out, cutSdiText(joinSdiLines(lines)));
  out->close();
  // The SDI must be closed before replaceByRewrite removes it.
  sdi.close();
  replaceByRewrite(run, run.workDirectory + kSdi, newPath);
}

void checkSdi(RunContext& run) {
  run.screen().write("found - Checking format... ");
  auto sdi = openNamed(run, run.workDirectory + kSdi, OpenMode::kInput);
  // Length counts bytes, line ends included; 80 bytes pass in the tests, 81 are cut.
  if (sdi->length() <= kSdiLength) {
    run.screen().writeLine("good... ");
  } else {
    rewriteSdi(run, *sdi);
  }
  sdi->close();
  reportDone(run);
}

}  // namespace

dos::TextReader descriptionReader(DosFile& file) {
  // A bare LF ends a line as well as a CR, and the byte-order mark is skipped, so it counts
  // towards neither width nor joined text.
  dos::TextReader reader(file, dos::TextReader::LineEnds::kCarriageReturnOrLf);
  reader.skipByteOrderMark();
  return reader;
}

// The archiver's silence means success is only seen in the file it leaves.
bool extractMember(RunContext& run, const std::string& archiveName, const ArchiveType& type,
                   const std::string& member) {
  const std::string path = run.workDirectory + member;
  // A stale copy is removed first, so only a member the archiver actually writes counts; the exit
  // status is not looked at.
  removeIfPresent(run, path);
  run.platform.shell.run(type.extractCommand + run.options.archiveDir + archiveName + " " + member +
                         " > NUL");
  return existsNamed(run, path);
}

DescriptionKind getDescriptionFile(RunContext& run, const std::string& archiveName,
                                   const ArchiveType& type) {
  run.traceLine("Checking for FILE_ID.DIZ");
  run.screen().write("Checking archive for FILE_ID.DIZ... ");
  // DESC.SDI is asked for only when FILE_ID.DIZ did not arrive.
  if (extractMember(run, archiveName, type, kDiz)) {
    checkDiz(run);
    return DescriptionKind::kFileIdDiz;
  }
  reportNotFound(run);

  run.traceLine("Checking for DESC.SDI");
  run.screen().write("Checking archive for DESC.SDI... ");
  if (extractMember(run, archiveName, type, kSdi)) {
    checkSdi(run);
    return DescriptionKind::kDescSdi;
  }
  reportNotFound(run);
  return DescriptionKind::kNone;
}

}  // namespace quillet
