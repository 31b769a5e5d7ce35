#include "dirfile/DirLookup.h"

#include <string_view>

#include "dirfile/DirEntryName.h"
#include "dirfile/DirLines.h"
#include "dirfile/ExclusionList.h"
#include "dos/TextColumns.h"
#include "dos/TextLines.h"
#include "platform/DosPath.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// The quick check compares the line's start as it stands: no padding removed, nothing required
// after the name.
bool startsWithName(std::string_view line, const std::string& archiveName) {
  return upperAscii(line.substr(0, archiveName.size())) == archiveName;
}

bool quickCheck(RunContext& run, const std::string& archiveName) {
  auto dir = openNamed(run, run.options.dirFile, OpenMode::kInput);
  dos::TextReader lines(*dir);
  while (!lines.atEnd()) {
    if (startsWithName(lines.readLine(), archiveName)) {
      return true;
    }
  }
  return false;
}

// Copies the entry's description, less the excluded lines, to TMP_ID.DIZ. The first entry for the
// name is taken, and a second entry line for it that stands right after that description.
bool copyEntryDescription(RunContext& run, const std::string& archiveName,
                          const ExclusionList& exclusions) {
  auto dir = openNamed(run, run.options.dirFile, OpenMode::kInput);
  auto tmp = openNamed(run, run.workDirectory + "TMP_ID.DIZ", OpenMode::kOutput);
  dos::TextReader lines(*dir);
  bool found = false;
  bool inDescription = false;
  while (!lines.atEnd()) {
    const std::string line = lines.readLine();
    if (found && !inDescription) {
      break;
    }
    if (!isContinuationLine(line)) {
      inDescription = false;
    }
    if (!inDescription && !isEntryLineFor(line, archiveName)) {
      continue;
    }
    found = true;
    inDescription = true;
    const std::string_view text = dos::columnsFrom(line, kDescriptionColumn);
    if (!exclusions.excludes(text)) {
      dos::writeLine(*tmp, text);
    }
  }
  tmp->close();
  dir->close();
  return found;
}

}  // namespace

bool lookUpDirEntry(RunContext& run, const std::string& archiveName) {
  run.traceLine("Checking for PCBoard description");
  run.screen().write("Checking for PCBoard description...  ");
  bool found = false;
  if (run.options.infoOnly) {
    found = quickCheck(run, archiveName);
  } else {
    const ExclusionList exclusions = loadExclusionList(run);
    found = copyEntryDescription(run, archiveName, exclusions);
  }
  run.screen().writeLine(found ? "found." : "not found.");
  run.screen().newLine();
  return found;
}

}  // namespace quillet
