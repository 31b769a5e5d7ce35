#include "run/BatchRun.h"

#include <string>
#include <vector>

#include "archive/ArcType.h"
#include "dirfile/DirFile.h"
#include "dos/Exists.h"
#include "platform/Keyboard.h"
#include "run/ArchiveList.h"
#include "run/Banner.h"
#include "run/BatchScreen.h"
#include "run/DecisionRules.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// What became of the files of a run, for its last screen line.
struct Counts {
  std::size_t written = 0;
  std::size_t replaced = 0;
  std::size_t dizAdded = 0;
  std::size_t infoLines = 0;
  std::size_t skipped = 0;
  std::size_t failed = 0;

  void add(FileOutcome outcome) {
    switch (outcome) {
      case FileOutcome::kEntryWritten:
        ++written;
        break;
      case FileOutcome::kEntryReplaced:
        ++replaced;
        break;
      case FileOutcome::kDizAdded:
        ++dizAdded;
        break;
      case FileOutcome::kInfoLine:
        ++infoLines;
        break;
      case FileOutcome::kLeftAlone:
        ++skipped;
        break;
      case FileOutcome::kFailed:
        ++failed;
        break;
    }
  }

  std::string line() const {
    return "Written: " + std::to_string(written) + "  Replaced: " + std::to_string(replaced) +
           "  DIZ added: " + std::to_string(dizAdded) +
           "  Info lines: " + std::to_string(infoLines) + "  Skipped: " + std::to_string(skipped) +
           "  Failed: " + std::to_string(failed);
  }
};

// Where the loop stands between files.
struct Batch {
  std::vector<std::string> names;
  std::string resultsLine;
  ArchiveType type;  // of the last file that reached the kind test
  bool aborted = false;
  Counts counts;
};

enum class Next { kGoOn, kStop };

void openRunLog(RunContext& run) {
  if (run.options.noLog) {
    return;
  }
  const std::string path = run.workDirectory + "QUILLET.LOG";
  run.nameFile(path);
  run.log.open(run.fs(), path);
  run.logStamped(" Began processing PCBoard DIR " + run.options.dirFile);
}

// A host name shown in a log line: control characters would break the line (or make others).
std::string printable(std::string name) {
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      c = '?';
    }
  }
  return name;
}

// The wildcard cannot show files whose host names are no DOS names; the sysop hears of each, to
// rename it.
void logFilesWithoutDosName(RunContext& run, Batch& batch) {
  for (const auto& host : filesWithoutDosName(run)) {
    run.logLine(printable(host) + " skipped.  No DOS name: rename it to an 8.3 name");
    ++batch.counts.skipped;
  }
}

// These archivers write over the screen; the next file starts on a fresh one.
bool leavesScreenDirty(ArchiveKind archiveKind) {
  return archiveKind == ArchiveKind::kArc || archiveKind == ArchiveKind::kLzh ||
         archiveKind == ArchiveKind::kSqz;
}

bool escapePressed(RunContext& run) {
  const auto key = run.platform.keyboard.poll();
  return key && *key == kEscapeKey;
}

Next processFile(RunContext& run, Batch& batch, DirFile& dir, const std::string& name) {
  run.stage = Stage::kCheckingArchive;
  const std::string path = run.options.archiveDir + name;
  if (!dos::EXISTS(run.fs(), path, attr::kAnyFile)) {
    run.screen().bell();
    batch.resultsLine = "File " + path + " does not exist!";
    run.screen().writeLine(batch.resultsLine);
    ++batch.counts.failed;
    return Next::kStop;
  }
  run.screen().locate(6, 1);
  run.screen().write("Checking archive " + name + " - Archive type is ");
  batch.type = ARCTYPE(run, path);
  run.screen().writeLine(batch.type.typeName);
  run.screen().newLine();
  if (batch.type.kind == ArchiveKind::kUnknown) {
    run.logLine(path + " skipped.  UNKNOWN archive type");
    ++batch.counts.skipped;
    return Next::kGoOn;
  }
  batch.counts.add(decideFile(run, dir, name, batch.type, batch.resultsLine));
  return Next::kGoOn;
}

void processAll(RunContext& run, Batch& batch, DirFile& dir) {
  const std::size_t count = batch.names.size();
  for (std::size_t n = 1; n <= count; ++n) {
    if (leavesScreenDirty(batch.type.kind)) {
      showRedrawBanner(run.screen());
    }
    if (escapePressed(run)) {
      batch.aborted = true;
      return;
    }
    showProgress(run, n, count);
    clearWorkArea(run);
    const Next next = processFile(run, batch, dir, batch.names[n - 1]);
    dir.archiveDone();
    if (next == Next::kStop) {
      return;
    }
  }
}

void showSummary(RunContext& run, const Batch& batch) {
  run.logStamped(batch.aborted ? " --- ABORTED --- Process aborted by operator!"
                               : " --- DONE --- Process successful!");
  clearWorkArea(run);
  Screen& screen = run.screen();
  screen.newLine();
  if (batch.names.size() == 1) {
    screen.writeLine("Results: " + batch.resultsLine);
    screen.newLine();
  } else if (!run.options.noLog) {
    screen.writeLine("Check " + run.homeDirectory + "QUILLET.LOG for results of last process.");
    screen.newLine();
  }
  screen.writeLine(batch.counts.line());
  screen.newLine();
}

}  // namespace

RunEnd runBatch(RunContext& run) {
  Batch batch;
  batch.names = buildArchiveList(run);
  openRunLog(run);
  logFilesWithoutDosName(run, batch);
  // What the run decided for the DIR file is written before the run ends, however it ends.
  DirFile dir(run, batch.names);
  try {
    processAll(run, batch, dir);
    dir.commit();
  } catch (...) {
    dir.commitBeforeFailureReport();
    throw;
  }
  showSummary(run, batch);
  run.stage = Stage::kBatchDone;
  return batch.aborted ? RunEnd::kAborted : RunEnd::kNormal;
}

}  // namespace quillet
