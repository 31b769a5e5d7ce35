/*
 * Decides one archive's fate from two lookups: the description file inside the archive and the
 * archive's entry in the DIR file. decideFile picks the lookup order from the run options and
 * gathers what was found in a Findings. It returns kLeftAlone early when a /CF or /CP check finds
 * the description it checks. decide then applies its rules in a fixed order and takes at most one
 * action. run.stage is set before each lookup and before the entry write or DIZ add, so a raise
 * leaves the stage naming that step.
 */
#include "run/DecisionRules.h"

#include <optional>

#include "archive/AddDiz.h"
#include "archive/DescriptionFile.h"
#include "diag/InternalError.h"
#include "dirfile/DirFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// What the lookups found. A lookup that was not made finds nothing.
struct Findings {
  // Stays kNone both when the archive holds no description file and when /IO or /RF leave the
  // archive lookup out.
  DescriptionKind descriptionKind = DescriptionKind::kNone;
  // Stays false when /RP leaves the DIR lookup out.
  bool dirEntryFound = false;
};

// /CP: the DIR entry first; a file that has one is skipped (nothing returned), else the archive is
// searched for its description file.
std::optional<Findings> lookUpDirEntryFirst(RunContext& run, const std::string& archiveName,
                                            const ArchiveType& type,
                                            const DescriptionLookups& lookups) {
  Findings found;
  run.stage = Stage::kDirEntry;
  found.dirEntryFound = lookups.dirEntry(run, archiveName);
  if (found.dirEntryFound) {
    // A DIR entry ends /CP here, so the description file is never looked up and the stage stays at
    // the DIR lookup.
    return std::nullopt;
  }
  run.stage = Stage::kDescriptionFile;
  found.descriptionKind = lookups.descriptionFile(run, archiveName, type);
  return found;
}

// Every other mode: the description file first, unless /IO or /RF leave it out; under /CF a file
// that has one is skipped (nothing returned). Then the DIR entry, unless /RP leaves it out.
std::optional<Findings> lookUpDescriptionFileFirst(RunContext& run, const std::string& archiveName,
                                                   const ArchiveType& type,
                                                   const DescriptionLookups& lookups) {
  const RunOptions& options = run.options;
  Findings found;
  run.stage = Stage::kDescriptionFile;
  // /IO and /RF skip the archive search, but the stage above is still set before moving on.
  if (!options.infoOnly && !options.replaceDiz) {
    found.descriptionKind = lookups.descriptionFile(run, archiveName, type);
    // Under /CF only a found description file causes a skip; with none, the DIR lookup still runs.
    if (options.checkDizOnly && found.descriptionKind != DescriptionKind::kNone) {
      return std::nullopt;
    }
  }
  run.stage = Stage::kDirEntry;
  // /RP keeps dirEntryFound false. Outside /IO, an archive with a description file then goes
  // straight to the entry write.
  if (!options.replacePcb) {
    found.dirEntryFound = lookups.dirEntry(run, archiveName);
  }
  return found;
}

// A lookup may hand back a value outside the enumeration; no rule covers one.
bool isKnown(DescriptionKind kind) {
  // There is no default: a value cast from another integer, such as DescriptionKind{3} in the
  // tests, matches no case and reaches the false below.
  switch (kind) {
    case DescriptionKind::kNone:
    case DescriptionKind::kFileIdDiz:
    case DescriptionKind::kDescSdi:
      return true;
  }
  return false;
}

void report(RunContext& run, std::string& resultsLine, const std::string& logText,
            const std::string& resultsText) {
  // The log gets logText and resultsLine is overwritten with resultsText; callers may pass the
  // same string for both.
  run.logLine(logText);
  resultsLine = resultsText;
}

FileOutcome decideInfoOnly(RunContext& run, DirFile& dir, const std::string& archiveName,
                           const ArchiveType& type, const Findings& found,
                           std::string& resultsLine) {
  // The quick check's match is looser than the update's: the update can still find no entry line.
  if (found.dirEntryFound && dir.refreshInfoLine(archiveName, type)) {
    const std::string text = "Info line added to " + archiveName + "'s description";
    report(run, resultsLine, text, text);
    return FileOutcome::kInfoLine;
  }
  const std::string text = "No PCB description found for " + archiveName;
  // This path leaves resultsLine as it was and shows the text on screen as well as in the log.
  run.logLine(text);
  run.screen().writeLine(text);
  return FileOutcome::kLeftAlone;
}

FileOutcome writeEntryFromDescription(RunContext& run, DirFile& dir, const std::string& archiveName,
                                      const ArchiveType& type, const Findings& found,
                                      std::string& resultsLine) {
  const RunOptions& options = run.options;
  run.stage = Stage::kWritingEntry;
  // On false the file counts as failed, and the message puts the cause down to the archive's date.
  if (!dir.writeEntry(archiveName, found.descriptionKind, type)) {
    const std::string text =
        "DIR entry not written for " + archiveName + ": archive date could not be read";
    report(run, resultsLine, text, text);
    return FileOutcome::kFailed;
  }
  // Under /RP the log and the results line get the same text. Otherwise the results line names the
  // DIR file rather than the archive.
  if (options.replacePcb) {
    const std::string text =
        "Replaced PCBoard description using FILE_ID.DIZ for file " + archiveName;
    report(run, resultsLine, text, text);
    return FileOutcome::kEntryReplaced;
  }
  report(run, resultsLine, "FILE_ID.DIZ added to directory listing for file " + archiveName,
         "FILE_ID.DIZ description added to directory " + options.dirFile);
  return FileOutcome::kEntryWritten;
}

FileOutcome addDizFromDirEntry(RunContext& run, DirFile& dir, const std::string& archiveName,
                               const ArchiveType& type, const Findings& found,
                               std::string& resultsLine) {
  const RunOptions& options = run.options;
  // The stage is set before the CD-ROM check, so a CD-ROM skip also ends at this stage, with
  // nothing logged.
  run.stage = Stage::kAddingDiz;
  if (options.cdRom) {
    return FileOutcome::kLeftAlone;  // archives on a CD-ROM are never written
  }
  const std::string archivePath = options.archiveDir + archiveName;
  if (!addFileIdDiz(run, archiveName, type, found.descriptionKind)) {
    report(run, resultsLine, "FILE_ID.DIZ could not be added to " + archivePath,
           "FILE_ID.DIZ could not be added to archive " + archivePath);
    return FileOutcome::kFailed;
  }
  dir.updateSize(archiveName);  // the archive grew
  // /RF words the message as an update rather than an addition; the outcome is kDizAdded either
  // way.
  if (options.replaceDiz) {
    report(run, resultsLine, "FILE_ID.DIZ updated in " + archivePath + " using PCBoard description",
           "FILE_ID.DIZ updated in archive " + archivePath);
  } else {
    report(run, resultsLine, "FILE_ID.DIZ added to " + archivePath + " using PCBoard description",
           "FILE_ID.DIZ Added to archive " + archivePath);
  }
  return FileOutcome::kDizAdded;
}

FileOutcome decide(RunContext& run, DirFile& dir, const std::string& archiveName,
                   const ArchiveType& type, const Findings& found, std::string& resultsLine) {
  const RunOptions& options = run.options;
  // /IO is settled first, so its findings never reach the known-kind check or the rules below.
  if (options.infoOnly) {
    return decideInfoOnly(run, dir, archiveName, type, found, resultsLine);
  }
  if (!isKnown(found.descriptionKind)) {
    // This raises before any report, so the log and resultsLine are untouched.
    raiseInternalError();
  }
  const bool hasDescriptionFile = found.descriptionKind != DescriptionKind::kNone;
  if (!hasDescriptionFile && !found.dirEntryFound) {
    report(run, resultsLine, "No FILE_ID.DIZ or PCB description found for " + archiveName,
           "No Descriptions exist for " + archiveName + " or " + options.dirFile);
    return FileOutcome::kLeftAlone;
  }
  if (hasDescriptionFile && found.dirEntryFound) {
    report(run, resultsLine, "FILE_ID.DIZ and PCB description already exist for " + archiveName,
           "Descriptions already exist for " + archiveName + " and " + options.dirFile);
    return FileOutcome::kLeftAlone;
  }
  // With exactly one description present, the found one is copied to where it is missing: the
  // archive's description into a DIR entry, or the DIR entry into the archive.
  if (hasDescriptionFile) {
    return writeEntryFromDescription(run, dir, archiveName, type, found, resultsLine);
  }
  return addDizFromDirEntry(run, dir, archiveName, type, found, resultsLine);
}

}  // namespace

DescriptionLookups archiveAndDirLookups(DirFile& dir) {
  // The DIR lambda holds dir by reference, so these lookups must not be used once dir is gone.
  return {getDescriptionFile,
          [&dir](RunContext&, const std::string& archiveName) { return dir.lookUp(archiveName); }};
}

FileOutcome decideFile(RunContext& run, DirFile& dir, const std::string& archiveName,
                       const ArchiveType& type, std::string& resultsLine) {
  return decideFile(run, dir, archiveName, type, resultsLine, archiveAndDirLookups(dir));
}

FileOutcome decideFile(RunContext& run, DirFile& dir, const std::string& archiveName,
                       const ArchiveType& type, std::string& resultsLine,
                       const DescriptionLookups& lookups) {
  // Only /CP reverses the order; every other mode, /IO included, looks in the archive first.
  const std::optional<Findings> found =
      run.options.checkPcbOnly ? lookUpDirEntryFirst(run, archiveName, type, lookups)
                               : lookUpDescriptionFileFirst(run, archiveName, type, lookups);
  // A skip returns before decide runs, so nothing is logged and resultsLine keeps its earlier
  // text.
  if (!found) {
    return FileOutcome::kLeftAlone;
  }
  return decide(run, dir, archiveName, type, *found, resultsLine);
}

}  // namespace quillet
