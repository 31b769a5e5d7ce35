#include "dirfile/DirUpdate.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "archive/DescriptionFile.h"
#include "dirfile/ArchiveSize.h"
#include "dirfile/DirEntryName.h"
#include "dirfile/DirLines.h"
#include "dirfile/DirReplace.h"
#include "dirfile/InfoLine.h"
#include "dos/FileDate.h"
#include "dos/TextLines.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// One pass over the DIR file, line by line, into QUILLET.DIR in the work directory.
class DirCopy {
 public:
  explicit DirCopy(RunContext& run)
      : run_(run),
        path_(run.workDirectory + "QUILLET.DIR"),
        out_(openNamed(run, path_, OpenMode::kOutput)),
        in_(openNamed(run, run.options.dirFile, OpenMode::kInput)),
        reader_(*in_) {}

  const std::string& path() const { return path_; }

  // Copies the lines before the archive's entry line and returns that line, not copied; nothing
  // when the DIR file has no entry line for the archive (every line is then copied).
  std::optional<std::string> copyUpToEntry(const std::string& archiveName) {
    while (!reader_.atEnd()) {
      std::string line = readLine();
      if (isEntryLineFor(line, archiveName)) {
        return line;
      }
      write(line);
    }
    return std::nullopt;
  }

  // Reads the description after an entry line, copying the lines that `keep` accepts, and returns
  // the line that ends it (an empty line too: it separates entries), or nothing at the file's end.
  std::optional<std::string> passDescription(const std::function<bool(const std::string&)>& keep) {
    while (!reader_.atEnd()) {
      std::string line = readLine();
      if (!isContinuationLine(line)) {
        return line;
      }
      if (keep(line)) {
        write(line);
      }
    }
    return std::nullopt;
  }

  // Other steps name other files between the lines, so each read and write names its own: a full
  // disk is reported against the copy, a bad sector against the DIR file.
  void write(std::string_view line) {
    run_.nameFile(path_);
    dos::writeLine(*out_, line);
  }

  void copyRest() {
    while (!reader_.atEnd()) {
      write(readLine());
    }
  }

  void close() {
    in_->close();
    run_.nameFile(path_);  // the last buffered lines are written now
    out_->close();
  }

 private:
  std::string readLine() {
    run_.nameFile(run_.options.dirFile);
    return reader_.readLine();
  }

  RunContext& run_;
  std::string path_;
  std::unique_ptr<DosFile> out_;
  std::unique_ptr<DosFile> in_;
  dos::TextReader reader_;
};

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

// The lines of a description file from an archive. Such files may come from Unix, so a bare LF
// ends a line too. An empty file gives one empty line: the archive still gets its entry line.
std::vector<std::string> readDescription(RunContext& run, const std::string& path) {
  auto file = openNamed(run, path, OpenMode::kInput);
  dos::TextReader reader(*file, dos::TextReader::LineEnds::kCarriageReturnOrLf);
  std::vector<std::string> lines;
  while (!reader.atEnd()) {
    lines.push_back(reader.readLine());
  }
  file->close();
  if (lines.empty()) {
    lines.emplace_back();
  }
  return lines;
}

// FILE_ID.DIZ: the first line on the entry line, every further line on a continuation line.
// DESC.SDI: every line an entry of its own.
void writeDescription(DirCopy& copy, DescriptionKind descriptionKind,
                      const std::vector<std::string>& lines, const std::string& lead) {
  if (descriptionKind == DescriptionKind::kDescSdi) {
    for (const std::string& line : lines) {
      for (const std::string& out : descSdiEntry(lead, line)) {
        copy.write(out);
      }
    }
    return;
  }
  copy.write(lead + lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    copy.write(continuationLine(lines[i]));
  }
}

// Closes the pass and puts the copy in the DIR file's place. When the copy crosses drives it
// takes the old DIR file's date and time.
void installCopy(RunContext& run, DirCopy& copy) {
  copy.close();
  std::string date;
  std::string time;
  int ignored = 0;
  run.nameFile(run.options.dirFile);
  dos::GETFILDT(run.fs(), run.options.dirFile, date, time, ignored);
  replaceDirFile(run, copy.path(), date, time);
}

}  // namespace

bool writeDirEntry(RunContext& run, const std::string& archiveName, DescriptionKind descriptionKind,
                   const ArchiveType& type) {
  const RunOptions& options = run.options;
  traceStart(run);
  run.screen().write(startMessage(descriptionKind, options.replacePcb));

  const std::string archivePath = options.archiveDir + archiveName;
  std::string date;
  std::string time;
  int error = 0;
  run.nameFile(archivePath);
  dos::GETFILDT(run.fs(), archivePath, date, time, error);
  if (error != 0) {
    return false;
  }
  const std::string lead = entryLead(archiveName, ArchiveSize(run, archivePath), date);

  DirCopy copy(run);
  std::optional<std::string> pending;
  if (copy.copyUpToEntry(archiveName)) {
    pending = copy.passDescription([](const std::string&) { return false; });
  }
  const std::string descriptionPath = run.workDirectory + descriptionFileName(descriptionKind);
  writeDescription(copy, descriptionKind, readDescription(run, descriptionPath), lead);
  if (options.infoLine) {
    copy.write(buildInfoLine(run, archiveName, type));
  }
  if (pending) {
    copy.write(*pending);
  }
  copy.copyRest();

  removeNamed(run, descriptionPath);
  installCopy(run, copy);
  finishScreenLine(run, "Done.");
  return true;
}

bool refreshInfoLine(RunContext& run, const std::string& archiveName, const ArchiveType& type) {
  traceStart(run);
  run.screen().write("Adding info line for " + archiveName + " to PCBoard DIR file...   ");

  DirCopy copy(run);
  const std::optional<std::string> entry = copy.copyUpToEntry(archiveName);
  if (!entry) {
    copy.close();
    removeNamed(run, copy.path());
    finishScreenLine(run, "not found.");
    return false;
  }
  copy.write(*entry);
  const std::optional<std::string> pending =
      copy.passDescription([](const std::string& line) { return !isInfoLine(line); });
  if (run.options.infoLine) {
    copy.write(buildInfoLine(run, archiveName, type));
  }
  if (pending) {
    copy.write(*pending);
  }
  copy.copyRest();

  run.traceLine("Moving DIR file");
  installCopy(run, copy);
  finishScreenLine(run, "Done.");
  return true;
}

}  // namespace quillet
