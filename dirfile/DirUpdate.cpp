/*
 * Builds the DIR entry lines for one archive and records them in DirEdits, or records fresh info
 * lines for an entry that already exists. writeDirEntry first reads the archive's date and builds
 * the lead from the name, size and date. It then reads the description file with control
 * characters removed and shapes its lines by description kind. Finally it appends an info line
 * when asked, removes the description file and records the replacement. refreshInfoLine relies on
 * hasEntryLine from an earlier scan and records only the info lines.
 */
#include "dirfile/DirUpdate.h"

#include <vector>

#include "archive/DescriptionFile.h"
#include "dirfile/ArchiveSize.h"
#include "dirfile/DirEdits.h"
#include "dirfile/DirLines.h"
#include "dirfile/InfoLine.h"
#include "dos/FileDate.h"
#include "dos/TextLines.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// Any kind other than kDescSdi reads FILE_ID.DIZ.
const char* descriptionFileName(DescriptionKind descriptionKind) {
  return descriptionKind == DescriptionKind::kDescSdi ? "DESC.SDI" : "FILE_ID.DIZ";
}

std::string startMessage(DescriptionKind descriptionKind, bool replacePcb) {
  const std::string file = descriptionFileName(descriptionKind);
  return replacePcb ? "Overwriting PCBoard description using " + file + "...   "
                    : "Adding contents of " + file + " to PCBoard DIR file...   ";
}

void traceStart(RunContext& run) {
  run.traceLine("Adding directory description to PCBoard DIR file" + run.options.dirFile);
}

void finishScreenLine(RunContext& run, const char* outcome) {
  run.screen().writeLine(outcome);
  run.screen().newLine();
}

// The lines of a description file from an archive, without the control characters a caller's
// terminal would obey. An empty file gives one empty line: the archive still gets its entry line.
std::vector<std::string> readDescription(RunContext& run, const std::string& path) {
  auto file = openNamed(run, path, OpenMode::kInput);
  dos::TextReader reader = descriptionReader(*file);
  std::vector<std::string> lines;
  while (!reader.atEnd()) {
    lines.push_back(withoutControlCharacters(reader.readLine()));
  }
  file->close();
  // entryLines takes lines.front(), so the list must never be left empty.
  if (lines.empty()) {
    lines.emplace_back();
  }
  return lines;
}

// FILE_ID.DIZ: the first line on the entry line, every further line on a continuation line.
// DESC.SDI: every line an entry of its own.
std::vector<std::string> entryLines(DescriptionKind descriptionKind,
                                    const std::vector<std::string>& lines,
                                    const std::string& lead) {
  std::vector<std::string> entry;
  // Each DESC.SDI line gets the same lead and may become two lines. Two input lines, one of them
  // longer than the column, therefore give three.
  if (descriptionKind == DescriptionKind::kDescSdi) {
    for (const std::string& line : lines) {
      for (std::string& out : descSdiEntry(lead, line)) {
        entry.push_back(std::move(out));
      }
    }
    return entry;
  }
  entry.push_back(lead + lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    entry.push_back(continuationLine(lines[i]));
  }
  return entry;
}

}  // namespace

bool writeDirEntry(RunContext& run, DirEdits& edits, const std::string& archiveName,
                   DescriptionKind descriptionKind, const ArchiveType& type) {
  const RunOptions& options = run.options;
  traceStart(run);
  run.screen().write(startMessage(descriptionKind, options.replacePcb));

  const std::string archivePath = options.archiveDir + archiveName;
  std::string date;
  std::string time;
  int error = 0;
  // Names the archive so that a DosError raised while reading its date or size reports that file.
  run.nameFile(archivePath);
  dos::GETFILDT(run.fs(), archivePath, date, time, error);
  // Returns before the description file is read or removed, so the file stays in place and the
  // edits are untouched.
  if (error != 0) {
    return false;
  }
  const std::string lead = entryLead(archiveName, ArchiveSize(run, archivePath), date);
  const std::string descriptionPath = run.workDirectory + descriptionFileName(descriptionKind);
  std::vector<std::string> lines =
      entryLines(descriptionKind, readDescription(run, descriptionPath), lead);
  if (options.infoLine) {
    lines.push_back(buildInfoLine(run, archiveName, type));
  }
  // The description file is removed before the edit is recorded, so a DosError raised by the
  // removal leaves no change recorded.
  removeNamed(run, descriptionPath);
  edits.replaceEntry(archiveName, std::move(lines));
  finishScreenLine(run, "Done.");
  return true;
}

bool refreshInfoLine(RunContext& run, DirEdits& edits, bool hasEntryLine,
                     const std::string& archiveName, const ArchiveType& type) {
  traceStart(run);
  run.screen().write("Adding info line for " + archiveName + " to PCBoard DIR file...   ");
  if (!hasEntryLine) {
    finishScreenLine(run, "not found.");
    return false;
  }
  std::vector<std::string> infoLines;
  // Without run.options.infoLine the list stays empty, and refreshInfoLines receives no new line.
  if (run.options.infoLine) {
    infoLines.push_back(buildInfoLine(run, archiveName, type));
  }
  run.traceLine("Moving DIR file");
  edits.refreshInfoLines(archiveName, std::move(infoLines));
  finishScreenLine(run, "Done.");
  return true;
}

}  // namespace quillet
