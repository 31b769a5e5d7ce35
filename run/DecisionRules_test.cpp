/*
 * Drives decideFile through every run mode with fake lookups and checks everything it touches. A
 * Rig owns an UploadRun whose DIR file holds OTHER.ZIP and, when the archive has an entry, an old
 * TEST.ZIP line. Its lookups record their call order as D (archive) and P (DIR file) and leave in
 * the work directory the files the real lookups would leave. Each table row gets a fresh Rig, sets
 * the mode flags and decides. The row then checks the outcome, lookup order, log, results line,
 * stage, archiver add, info line, DIR text and screen.
 */
#include "run/DecisionRules.h"

#include <gtest/gtest.h>

#include "archive/DescriptionFile.h"
#include "archive/testing/UploadRun.h"
#include "diag/InternalError.h"
#include "dirfile/DirFile.h"
#include "dirfile/DirLines.h"
#include "platform/DosError.h"
#include "platform/testing/FileSystemWrapper.h"

namespace quillet {
namespace {

using testing::crlf;
using testing::UploadRun;

const std::string kPath = "C:\\UPLOAD\\TEST.ZIP";
const std::string kDir = "C:\\PCB\\UPLOAD.DIR";
// This is the lead of an entry written from the archive: size 18 right-aligned to end in column
// 21, then the date field.
const std::string kLead = "TEST.ZIP           18  03-04-93  ";
const std::string kOther = "OTHER.ZIP        500  01-01-93  Another file";
// This is the archive's DIR entry before any action. Its text must vanish when an entry is
// written, and stay when a DIZ is put into the archive.
const std::string kOldEntry = "TEST.ZIP          18  01-01-90  Old text";
// Results start as this text, so a row can tell an untouched results line from a rewritten one.
const std::string kPrevious = "results of the file before";

const std::string kNeither = "No FILE_ID.DIZ or PCB description found for TEST.ZIP";
const std::string kNeitherResults = "No Descriptions exist for TEST.ZIP or " + kDir;
const std::string kBoth = "FILE_ID.DIZ and PCB description already exist for TEST.ZIP";
const std::string kBothResults = "Descriptions already exist for TEST.ZIP and " + kDir;
const std::string kEntryAdded = "FILE_ID.DIZ added to directory listing for file TEST.ZIP";
const std::string kEntryAddedResults = "FILE_ID.DIZ description added to directory " + kDir;
const std::string kReplaced = "Replaced PCBoard description using FILE_ID.DIZ for file TEST.ZIP";
const std::string kDizAdded = "FILE_ID.DIZ added to " + kPath + " using PCBoard description";
const std::string kDizAddedResults = "FILE_ID.DIZ Added to archive " + kPath;
const std::string kDizUpdated = "FILE_ID.DIZ updated in " + kPath + " using PCBoard description";
const std::string kDizUpdatedResults = "FILE_ID.DIZ updated in archive " + kPath;
const std::string kInfoAdded = "Info line added to TEST.ZIP's description";
const std::string kNoPcb = "No PCB description found for TEST.ZIP";

// kCDRP is /CD together with /RP. kINFO sets only the info-line flag, while kIO also sets
// infoOnly.
enum class Mode { kDefault, kCF, kCP, kRF, kRP, kIO, kCD, kCDRP, kINFO };

void setMode(Mode mode, RunOptions& options) {
  options.checkDizOnly = mode == Mode::kCF;
  options.checkPcbOnly = mode == Mode::kCP;
  options.replaceDiz = mode == Mode::kRF;
  options.replacePcb = mode == Mode::kRP || mode == Mode::kCDRP;
  options.infoOnly = mode == Mode::kIO;
  options.infoLine = mode == Mode::kIO || mode == Mode::kINFO;
  options.cdRom = mode == Mode::kCD || mode == Mode::kCDRP;
}

// What the archive holds and whether the DIR file has its entry; the fake lookups report these
// and leave the files the real ones leave in the work directory.
struct Holdings {
  DescriptionKind kind = DescriptionKind::kNone;
  bool entry = false;
};

struct Rig {
  explicit Rig(const Holdings& holdings) : has(holdings) {
    u.putDir(has.entry ? crlf({kOther, kOldEntry}) : crlf({kOther}));
    u.openLog();
  }

  DescriptionLookups lookups() {
    // Both lambdas capture this; they are used only within one decide call, while the Rig lives.
    return {[this](RunContext&, const std::string& name, const ArchiveType&) {
              EXPECT_EQ(name, UploadRun::kArchive);
              calls += 'D';
              if (has.kind == DescriptionKind::kFileIdDiz) {
                // The file is left where extraction would put it, so an entry written from it
                // carries "From the archive".
                u.putWork("FILE_ID.DIZ", "From the archive\r\n");
              } else if (has.kind == DescriptionKind::kDescSdi) {
                u.putWork("DESC.SDI", "From the archive\r\n");
              }
              return has.kind;
            },
            [this](RunContext& run, const std::string&) {
              calls += 'P';
              // Under /IO no TMP_ID.DIZ is left. Otherwise it holds the DIR description, empty
              // when there is no entry, and its text is what an add puts into the archive.
              if (!run.options.infoOnly) {
                u.putWork("TMP_ID.DIZ", has.entry ? "From the DIR file\r\n" : "");
              }
              return has.entry;
            }};
  }

  // The file decided and what it changed in the DIR file committed, as the batch does.
  FileOutcome decide(RunContext& run) {
    const std::vector<std::string> names = {UploadRun::kArchive};
    DirFile dir(run, names);
    const FileOutcome outcome =
        decideFile(run, dir, UploadRun::kArchive, u.zip(), results, lookups());
    dir.commit();
    return outcome;
  }
  FileOutcome decide() { return decide(u.run()); }

  bool addRan() const {
    for (const std::string& line : u.shell.lines) {
      if (line.starts_with("PKZIP -A ")) {
        return true;
      }
    }
    return false;
  }
  bool hasInfoLine() const {
    std::istringstream lines(u.dir());
    for (std::string line; std::getline(lines, line);) {
      if (isInfoLine(line)) {
        return true;
      }
    }
    return false;
  }

  UploadRun u;
  Holdings has;
  std::string calls;
  std::string results = kPrevious;
};

// This is what a row expects to be done. outcomeOf derives the FileOutcome, which also tells a
// written entry from a replaced one, from the mode.
enum class Action { kNone, kEntryWritten, kDizPut, kInfoLine };

// What the counts at the end of the run make of an action.
FileOutcome outcomeOf(Action action, Mode mode) {
  switch (action) {
    case Action::kEntryWritten:
      // Both /RP modes count a written entry as replaced; for example, row kCDRP {fid, true}
      // expects kEntryReplaced.
      return mode == Mode::kRP || mode == Mode::kCDRP ? FileOutcome::kEntryReplaced
                                                      : FileOutcome::kEntryWritten;
    case Action::kDizPut:
      return FileOutcome::kDizAdded;
    case Action::kInfoLine:
      return FileOutcome::kInfoLine;
    case Action::kNone:
      break;
  }
  return FileOutcome::kLeftAlone;
}

TEST(DecisionRules, EveryRowInEveryRunMode) {
  struct Row {
    Mode mode;
    Holdings has;
    // Lists the lookups in call order: D for the archive and P for the DIR file.
    const char* lookups;
    std::string log;      // empty: no log line
    std::string results;  // empty: left as it was
    Action action;
    // Holds the stage number left when decideFile returns, which is the last stage set.
    int stage;
  };
  const DescriptionKind none = DescriptionKind::kNone;
  const DescriptionKind fid = DescriptionKind::kFileIdDiz;
  const DescriptionKind sdi = DescriptionKind::kDescSdi;
  using A = Action;
  // Worked cases: default {none, false} runs both lookups and ends at stage 7, the DIR lookup. kCP
  // {none, false} looks in the DIR file first, then the archive, so it ends at stage 6. kCD {none,
  // true} reaches stage 9 before the CD-ROM skip and logs nothing. kRF {fid, true} never searches
  // the archive, so only the DIR entry counts and the DIZ is reported as updated.
  const Row rows[] = {
      {Mode::kDefault, {none, false}, "DP", kNeither, kNeitherResults, A::kNone, 7},
      {Mode::kDefault, {fid, true}, "DP", kBoth, kBothResults, A::kNone, 7},
      {Mode::kDefault, {fid, false}, "DP", kEntryAdded, kEntryAddedResults, A::kEntryWritten, 8},
      {Mode::kDefault, {sdi, false}, "DP", kEntryAdded, kEntryAddedResults, A::kEntryWritten, 8},
      {Mode::kDefault, {none, true}, "DP", kDizAdded, kDizAddedResults, A::kDizPut, 9},
      // /CF: a file with a description file is skipped before the DIR file is read.
      {Mode::kCF, {fid, true}, "D", "", "", A::kNone, 6},
      {Mode::kCF, {sdi, false}, "D", "", "", A::kNone, 6},
      {Mode::kCF, {none, true}, "DP", kDizAdded, kDizAddedResults, A::kDizPut, 9},
      {Mode::kCF, {none, false}, "DP", kNeither, kNeitherResults, A::kNone, 7},
      // /CP: the DIR entry first; a file that has one is skipped.
      {Mode::kCP, {fid, true}, "P", "", "", A::kNone, 7},
      {Mode::kCP, {fid, false}, "PD", kEntryAdded, kEntryAddedResults, A::kEntryWritten, 8},
      {Mode::kCP, {none, false}, "PD", kNeither, kNeitherResults, A::kNone, 6},
      // /RF: the archive is never searched; its own FILE_ID.DIZ counts for nothing.
      {Mode::kRF, {fid, true}, "P", kDizUpdated, kDizUpdatedResults, A::kDizPut, 9},
      {Mode::kRF, {none, true}, "P", kDizUpdated, kDizUpdatedResults, A::kDizPut, 9},
      {Mode::kRF, {fid, false}, "P", kNeither, kNeitherResults, A::kNone, 7},
      // /RP: the DIR file is never searched; its entry counts for nothing.
      {Mode::kRP, {sdi, true}, "D", kReplaced, kReplaced, A::kEntryWritten, 8},
      {Mode::kRP, {fid, false}, "D", kReplaced, kReplaced, A::kEntryWritten, 8},
      {Mode::kRP, {none, true}, "D", kNeither, kNeitherResults, A::kNone, 7},
      // /IO: the quick check only.
      {Mode::kIO, {fid, true}, "P", kInfoAdded, kInfoAdded, A::kInfoLine, 7},
      {Mode::kIO, {fid, false}, "P", kNoPcb, "", A::kNone, 7},
      // /CD: archives are never written, DIR entries still are.
      {Mode::kCD, {none, true}, "DP", "", "", A::kNone, 9},
      {Mode::kCD, {fid, false}, "DP", kEntryAdded, kEntryAddedResults, A::kEntryWritten, 8},
      {Mode::kCD, {none, false}, "DP", kNeither, kNeitherResults, A::kNone, 7},
      {Mode::kCDRP, {fid, true}, "D", kReplaced, kReplaced, A::kEntryWritten, 8},
      {Mode::kINFO, {fid, false}, "DP", kEntryAdded, kEntryAddedResults, A::kEntryWritten, 8},
  };
  for (const Row& row : rows) {
    // A fresh Rig per row means no work file or DIR line carries over from the row before.
    Rig rig(row.has);
    setMode(row.mode, rig.u.run().options);
    const std::string dirBefore = rig.u.dir();
    const std::string what = "mode " + std::to_string(static_cast<int>(row.mode)) + ", kind " +
                             std::to_string(static_cast<int>(row.has.kind)) + ", entry " +
                             std::to_string(row.has.entry);
    EXPECT_EQ(rig.decide(), outcomeOf(row.action, row.mode)) << what;

    EXPECT_EQ(rig.calls, row.lookups) << what;
    EXPECT_EQ(rig.u.log(), row.log.empty() ? "" : row.log + "\r\n") << what;
    EXPECT_EQ(rig.results, row.results.empty() ? kPrevious : row.results) << what;
    EXPECT_EQ(stageNumber(rig.u.run().stage), row.stage) << what;
    EXPECT_EQ(rig.addRan(), row.action == Action::kDizPut) << what;
    if (row.action == Action::kDizPut) {
      // The added text is the DIR description that the P lookup left in TMP_ID.DIZ.
      EXPECT_EQ(rig.u.archiver.addedText, "From the DIR file\r\n") << what;
    }
    // kINFO expects an info line without an info-line action, because the entry written under it
    // carries one.
    EXPECT_EQ(rig.hasInfoLine(), row.action == Action::kInfoLine || row.mode == Mode::kINFO)
        << what;
    if (row.action == Action::kEntryWritten) {
      // kLead shows the entry came from the archive's description file, and the old text must be
      // gone.
      EXPECT_NE(rig.u.dir().find(kLead + "From the archive\r\n"), std::string::npos) << what;
      EXPECT_EQ(rig.u.dir().find("Old text"), std::string::npos) << what;
    } else if (row.action == Action::kDizPut) {
      // The archive grew: its entry line shows the new size, ending in column 21.
      const std::string size = std::to_string(rig.u.archive().size());
      // Only the size changes. It is padded with 13 minus its digit count, so 8 name characters
      // plus 13 put its last digit in column 21.
      EXPECT_EQ(rig.u.dir(), crlf({kOther, "TEST.ZIP" + std::string(13 - size.size(), ' ') + size +
                                               "  01-01-90  Old text"}))
          << what;
    } else if (row.action != Action::kInfoLine) {
      // Every other row without an info line must leave the DIR file byte for byte as it was.
      EXPECT_EQ(rig.u.dir(), dirBefore) << what;
    }
    // The screen shows the no-entry text only for the /IO row that reports it.
    const bool noPcbShown = rig.u.t.screen.transcript().find(kNoPcb) != std::string::npos;
    EXPECT_EQ(noPcbShown, row.log == kNoPcb) << what;
  }
}

// Each block covers an action that fails: an add the archiver rejects, an entry whose archive
// stamp cannot be read, and an /IO refresh that finds no line.
TEST(DecisionRules, FailedActionsAreReportedAsFailures) {
  {
    Rig rig({DescriptionKind::kNone, true});
    // The fake archiver is set to fail its add.
    rig.u.archiver.add = testing::FakeArchiver::Add::kFailsUntouched;
    EXPECT_EQ(rig.decide(), FileOutcome::kFailed);
    EXPECT_EQ(rig.u.log(), "FILE_ID.DIZ could not be added to " + kPath + "\r\n");
    EXPECT_EQ(rig.results, "FILE_ID.DIZ could not be added to archive " + kPath);
  }
  {
    // Raises a DOS access error for the archive's stamp only; every other path passes through to
    // the target.
    class NoArchiveStamp : public testing::FileSystemWrapper {
     public:
      using testing::FileSystemWrapper::FileSystemWrapper;
      DosStamp fileStamp(std::string_view path) override {
        if (path == kPath) {
          throw DosError(dos_error::kPathFileAccessError, std::string(path));
        }
        return target().fileStamp(path);
      }
    };
    Rig rig({DescriptionKind::kFileIdDiz, false});
    const std::string dirBefore = rig.u.dir();
    NoArchiveStamp fs(rig.u.fs());
    RunContext& run = rig.u.through(fs);
    // The log the Rig opened is closed, then reopened in the work directory through fs for the run
    // that through() returned.
    rig.u.run().log.close();
    run.log.open(fs, run.workDirectory + "QUILLET.LOG");
    EXPECT_EQ(rig.decide(run), FileOutcome::kFailed);
    run.log.close();
    const std::string text = "DIR entry not written for TEST.ZIP: archive date could not be read";
    EXPECT_EQ(rig.u.log(), text + "\r\n");
    EXPECT_EQ(rig.results, text);
    EXPECT_EQ(rig.u.dir(), dirBefore);
  }
  {
    // The quick check takes TEST.ZIPPED for the archive's entry; the update finds no entry line.
    Rig rig({DescriptionKind::kNone, true});
    setMode(Mode::kIO, rig.u.run().options);
    // The fake lookup still reports an entry, since has.entry is true, but the only DIR line is
    // TEST.ZIPPED, so refreshInfoLine finds no TEST.ZIP line.
    rig.u.putDir(crlf({"TEST.ZIPPED       1  01-01-90  other"}));
    EXPECT_EQ(rig.decide(), FileOutcome::kLeftAlone);
    EXPECT_EQ(rig.u.log(), kNoPcb + "\r\n");
    EXPECT_EQ(rig.results, kPrevious);
    EXPECT_NE(rig.u.t.screen.transcript().find(kNoPcb), std::string::npos);
  }
}

TEST(DecisionRules, ADescriptionKindNoRuleCoversIsAnInternalError) {
  // 3 is none of kNone, kFileIdDiz or kDescSdi, so isKnown rejects it.
  Rig rig({DescriptionKind{3}, false});
  EXPECT_THROW(rig.decide(), InternalErrorRaised);
  // Stage 7: the DIR lookup was the last step before the raise.
  EXPECT_EQ(stageNumber(rig.u.run().stage), 7);
  EXPECT_EQ(rig.u.log(), "");
  EXPECT_EQ(rig.results, kPrevious);
}

TEST(DecisionRules, CheckDizOnlyHoldsForEveryFile) {
  // One Rig serves three files in turn under /CF, so the skip must hold file after file with the
  // options unchanged.
  Rig rig({DescriptionKind::kFileIdDiz, true});
  setMode(Mode::kCF, rig.u.run().options);
  std::string calls;
  for (const DescriptionKind kind :
       {DescriptionKind::kFileIdDiz, DescriptionKind::kNone, DescriptionKind::kFileIdDiz}) {
    rig.has.kind = kind;
    rig.calls.clear();
    rig.decide();
    calls += rig.calls + " ";
  }
  // The files holding FILE_ID.DIZ stop after the archive lookup. Only the middle one reaches the
  // DIR file and gets a DIZ added, so the log has one line.
  EXPECT_EQ(calls, "D DP D ");
  EXPECT_TRUE(rig.u.run().options.checkDizOnly);
  EXPECT_EQ(rig.u.log(), kDizAdded + "\r\n");
}

}  // namespace
}  // namespace quillet
