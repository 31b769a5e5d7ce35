// Every archive kind through every run mode: quillet run on a sample BBS over four uploads, one
// for each pair of findings (a FILE_ID.DIZ in the archive or not, an entry in the DIR file or
// not), checked against what each mode must do to the DIR file, the archives, the run log, the
// screen and the drive. Then every shape of ZIP archive uploaders make, in the default mode and
// under /RF.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dosarc/testing/ZipShapes.h"
#include "e2e/ArchiveKinds.h"
#include "e2e/Bbs.h"
#include "e2e/DirListing.h"
#include "e2e/FileTimes.h"
#include "e2e/MemberListing.h"
#include "e2e/RunTexts.h"
#include "platform/testing/Samples.h"

namespace quillet::e2e {
namespace {

namespace fs = std::filesystem;

// What a run does with one upload.
enum class Outcome {
  kSkipped,        // /CF or /CP found the one description they check: nothing, no log line
  kBothExist,      // nothing to do
  kNeitherExists,  // nothing to do
  kEntryWritten,   // the DIR entry written from the archive's FILE_ID.DIZ
  kEntryReplaced,  // the same under /RP
  kDizAdded,       // a FILE_ID.DIZ made from the DIR entry added to the archive
  kDizUpdated,     // the same under /RF, replacing any FILE_ID.DIZ there
  kLeftOnCdRom,    // /CD: the FILE_ID.DIZ would be added, but a CD-ROM is never written
  kInfoAdded,      // /IO: the info line added to the DIR entry
  kNoEntryForInfo  // /IO without a DIR entry
};

// One upload of the sample BBS. Its time is the archive's date and time, distinct per upload so
// that a FILE_ID.DIZ dated from the wrong archive shows.
struct Upload {
  std::string stem;
  bool hasDiz;
  bool hasEntry;
  std::string time;
};

// In the order quillet processes them (names sorted).
const std::array<Upload, 4> kUploads = {{
    {"DN", true, false, "1995-07-16 14:38:44"},
    {"DP", true, true, "1995-06-15 13:37:42"},
    {"NN", false, false, "1995-09-18 16:40:48"},
    {"NP", false, true, "1995-08-17 15:39:46"},
}};

// The lookups a mode makes for one upload, in order ("F" the description file in the archive,
// "P" the DIR entry), and what it then does.
struct FileRule {
  std::string lookups;
  Outcome outcome;
};

struct RunMode {
  std::string name;
  std::vector<std::string> switches;
  std::array<FileRule, 4> rules;  // for the uploads in kUploads order
  int runs = 1;
};

bool uses(const RunMode& mode, const std::string& switchText) {
  return std::find(mode.switches.begin(), mode.switches.end(), switchText) != mode.switches.end();
}

// The decision table, mode by mode, for the uploads DN, DP, NN and NP.
const std::vector<RunMode>& runModes() {
  using enum Outcome;
  static const std::array<FileRule, 4> kDefault = {
      {{"FP", kEntryWritten}, {"FP", kBothExist}, {"FP", kNeitherExists}, {"FP", kDizAdded}}};
  static const std::array<FileRule, 4> kReplacePcb = {
      {{"F", kEntryReplaced}, {"F", kEntryReplaced}, {"F", kNeitherExists}, {"F", kNeitherExists}}};
  static const std::array<FileRule, 4> kReplaceDiz = {
      {{"P", kNeitherExists}, {"P", kDizUpdated}, {"P", kNeitherExists}, {"P", kDizUpdated}}};
  static const std::array<FileRule, 4> kInfoOnly = {
      {{"P", kNoEntryForInfo}, {"P", kInfoAdded}, {"P", kNoEntryForInfo}, {"P", kInfoAdded}}};
  static const std::vector<RunMode> modes = {
      {"Default", {}, kDefault},
      {"CF",
       {"/CF"},
       {{{"F", kSkipped}, {"F", kSkipped}, {"FP", kNeitherExists}, {"FP", kDizAdded}}}},
      {"CP",
       {"/CP"},
       {{{"PF", kEntryWritten}, {"P", kSkipped}, {"PF", kNeitherExists}, {"P", kSkipped}}}},
      {"RF", {"/RF"}, kReplaceDiz},
      {"RP", {"/RP"}, kReplacePcb},
      {"IO", {"/IO"}, kInfoOnly},
      {"CD",
       {"/CD"},
       {{{"FP", kEntryWritten}, {"FP", kBothExist}, {"FP", kNeitherExists}, {"FP", kLeftOnCdRom}}}},
      {"INFO", {"/INFO"}, kDefault},
      {"CD_RP", {"/CD", "/RP"}, kReplacePcb},
      {"IO_Twice", {"/IO"}, kInfoOnly, 2},
      // The second run finds the very FILE_ID.DIZ it would write already in the archive.
      {"RF_Twice", {"/RF"}, kReplaceDiz, 2},
      {"NL", {"/NL"}, kDefault},
  };
  return modes;
}

std::string logLine(Outcome outcome, const std::string& name) {
  switch (outcome) {
    case Outcome::kBothExist:
      return "FILE_ID.DIZ and PCB description already exist for " + name;
    case Outcome::kNeitherExists:
      return "No FILE_ID.DIZ or PCB description found for " + name;
    case Outcome::kEntryWritten:
      return "FILE_ID.DIZ added to directory listing for file " + name;
    case Outcome::kEntryReplaced:
      return "Replaced PCBoard description using FILE_ID.DIZ for file " + name;
    case Outcome::kDizAdded:
      return "FILE_ID.DIZ added to C:\\UPLOAD\\" + name + " using PCBoard description";
    case Outcome::kDizUpdated:
      return "FILE_ID.DIZ updated in C:\\UPLOAD\\" + name + " using PCBoard description";
    case Outcome::kInfoAdded:
      return "Info line added to " + name + "'s description";
    case Outcome::kNoEntryForInfo:
      return "No PCB description found for " + name;
    case Outcome::kSkipped:
    case Outcome::kLeftOnCdRom:
      break;
  }
  return {};
}

// What the screen shows of the action, after the lookups.
std::string actionScreen(Outcome outcome, const std::string& name) {
  switch (outcome) {
    case Outcome::kEntryWritten:
      return "Adding contents of FILE_ID.DIZ to PCBoard DIR file...   Done.\n\n";
    case Outcome::kEntryReplaced:
      return "Overwriting PCBoard description using FILE_ID.DIZ...   Done.\n\n";
    case Outcome::kDizAdded:
    case Outcome::kDizUpdated:
      return "Adding FILE_ID.DIZ to archive...  Done.\n\n";
    case Outcome::kInfoAdded:
      return "Adding info line for " + name + " to PCBoard DIR file...   Done.\n\n";
    case Outcome::kNoEntryForInfo:
      return "No PCB description found for " + name + "\n";
    default:
      return {};
  }
}

// What the screen shows of one lookup: "F" the description file in the archive, "P" the DIR
// entry.
std::string lookupScreen(char lookup, bool hasDiz, bool hasEntry) {
  if (lookup == 'P') {
    return std::string("Checking for PCBoard description...  ") +
           (hasEntry ? "found.\n\n" : "not found.\n\n");
  }
  return hasDiz ? "Checking archive for FILE_ID.DIZ... found - Checking format... done.\n\n"
                : "Checking archive for FILE_ID.DIZ... not found.\n\n"
                  "Checking archive for DESC.SDI... not found.\n\n";
}

// The screen's last line: what became of the files.
std::string countsLine(const std::vector<Outcome>& outcomes) {
  int written = 0, replaced = 0, dizAdded = 0, infoLines = 0, skipped = 0;
  for (const Outcome outcome : outcomes) {
    switch (outcome) {
      case Outcome::kEntryWritten:
        ++written;
        break;
      case Outcome::kEntryReplaced:
        ++replaced;
        break;
      case Outcome::kDizAdded:
      case Outcome::kDizUpdated:
        ++dizAdded;
        break;
      case Outcome::kInfoAdded:
        ++infoLines;
        break;
      default:
        ++skipped;
        break;
    }
  }
  return "Written: " + std::to_string(written) + "  Replaced: " + std::to_string(replaced) +
         "  DIZ added: " + std::to_string(dizAdded) + "  Info lines: " + std::to_string(infoLines) +
         "  Skipped: " + std::to_string(skipped) + "  Failed: 0\n\n";
}

bool changesArchive(Outcome outcome) {
  return outcome == Outcome::kDizAdded || outcome == Outcome::kDizUpdated;
}

// An upload's archive as it was before the run.
struct Before {
  std::string name;
  std::string bytes;
  std::uintmax_t size = 0;
  std::vector<ListedMember> members;
};

struct Statistics {
  std::size_t count = 0;
  std::string newestTime;
  std::string oldestTime;
};

// Member dates in time order; the samples' members are of this century, the FILE_ID.DIZ put
// beside them of the last, so the two-digit years of DOS listings are read across 2000.
Statistics statisticsOf(const std::vector<ListedMember>& members) {
  Statistics stats{members.size(), {}, {}};
  for (const ListedMember& member : members) {
    const std::string day = member.time.substr(0, 10);
    if (stats.newestTime.empty() || day > stats.newestTime.substr(0, 10)) {
      stats.newestTime = member.time;
    }
    if (stats.oldestTime.empty() || day < stats.oldestTime.substr(0, 10)) {
      stats.oldestTime = member.time;
    }
  }
  return stats;
}

std::vector<std::string> dizTexts(const std::string& name) {
  return {"FILE_ID.DIZ of " + name, "its second line, well within 45"};
}

bool isFileIdDiz(const ListedMember& member) {
  std::string upper = member.name;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  return upper == "FILE_ID.DIZ";
}

std::vector<std::pair<std::string, std::string>> namesAndTimes(
    const std::vector<ListedMember>& members) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const ListedMember& member : members) {
    pairs.emplace_back(member.name, member.time);
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

class RunModes : public ::testing::TestWithParam<std::tuple<std::string, std::size_t>> {
 protected:
  const ArchiveKind& kind() const { return archiveKind(std::get<0>(GetParam())); }
  const RunMode& mode() const { return runModes().at(std::get<1>(GetParam())); }

  std::string nameOf(const Upload& upload) const { return upload.stem + "." + kind().extension; }
  std::string pathOf(const Upload& upload) const { return "UPLOAD/" + nameOf(upload); }

  Member dizFor(const Upload& upload) const {
    return {"FILE_ID.DIZ", crlfLines(dizTexts(nameOf(upload))), "1992-01-02 03:04:06"};
  }

  void layOut() {
    for (const Upload& upload : kUploads) {
      const std::string host = bbs_.host(pathOf(upload));
      std::vector<Member> members = baseMembers(kind());
      if (upload.hasDiz) {
        members.push_back(dizFor(upload));
      }
      makeArchive(kind(), host, members);
      setFileTime(host, upload.time);
      const std::string bytes = bbs_.read(pathOf(upload));
      before_.push_back({nameOf(upload), bytes, bytes.size(), listMembers(kind(), host)});
    }
    dir_.addHeading("Uploads of the week, newest last");
    for (const Upload& upload : kUploads) {
      if (upload.hasEntry) {
        dir_.addEntry(nameOf(upload), entryLines(nameOf(upload), 12345, "01-02-93",
                                                 {"DIR description of " + nameOf(upload),
                                                  "Uploaded by: A Caller"}));
      }
    }
    dir_.addEntry("OTHER.ZIP",
                  entryLines("OTHER.ZIP", 999, "12-24-92", {"An upload that is gone by now"}));
    bbs_.put("PCB/DIR1", dir_.text());
  }

  std::vector<std::string> arguments() const {
    std::vector<std::string> arguments = {"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"};
    arguments.insert(arguments.end(), mode().switches.begin(), mode().switches.end());
    return arguments;
  }

  // The DIR file after one run (a second /IO or /RF run leaves it as the first did).
  std::string expectedDir() const {
    DirListing dir = dir_;
    for (std::size_t i = 0; i < kUploads.size(); ++i) {
      const Before& archive = before_[i];
      const Statistics stats = statisticsOf(archive.members);
      const Outcome outcome = mode().rules[i].outcome;
      if (outcome == Outcome::kEntryWritten || outcome == Outcome::kEntryReplaced) {
        std::vector<std::string> lines = entryLines(
            archive.name, archive.size, dosDate(kUploads[i].time), dizTexts(archive.name));
        if (uses(mode(), "/INFO")) {
          lines.push_back(
              infoLine(stats.count, dosDate(stats.newestTime), dosDate(stats.oldestTime)));
        }
        if (kUploads[i].hasEntry) {
          dir.replaceEntry(archive.name, lines);
        } else {
          dir.addEntry(archive.name, lines);
        }
      } else if (outcome == Outcome::kInfoAdded) {
        dir.appendToEntry(archive.name, infoLine(stats.count, dosDate(stats.newestTime),
                                                 dosDate(stats.oldestTime)));
      } else if (changesArchive(outcome)) {
        dir.resizeEntry(archive.name, bbs_.read(pathOf(kUploads[i])).size());
      }
    }
    return dir.text();
  }

  std::string expectedLog() const {
    std::string log;
    for (int run = 0; run < mode().runs; ++run) {
      log += "MM-DD-YYYY - HH:MM:SS Began processing PCBoard DIR C:\\PCB\\DIR1\r\n";
      for (std::size_t i = 0; i < kUploads.size(); ++i) {
        const std::string line = logLine(mode().rules[i].outcome, before_[i].name);
        log += line.empty() ? "" : line + "\r\n";
      }
      log += "MM-DD-YYYY - HH:MM:SS --- DONE --- Process successful!\r\n";
    }
    return log;
  }

  std::string expectedScreen(const std::string& banner) const {
    const bool redraws =
        kind().typeName == "ARC" || kind().typeName == "LZH" || kind().typeName == "SQZ";
    std::string screen = banner;
    for (std::size_t i = 0; i < kUploads.size(); ++i) {
      if (i > 0 && redraws) {
        screen += redrawBanner(banner);
      }
      screen += "Processing file " + std::to_string(i + 1) + " of 4\n\nChecking archive " +
                before_[i].name + " - Archive type is " + kind().typeName + "\n\n";
      for (const char lookup : mode().rules[i].lookups) {
        screen += lookupScreen(lookup, kUploads[i].hasDiz, kUploads[i].hasEntry);
      }
      screen += actionScreen(mode().rules[i].outcome, before_[i].name);
    }
    if (!uses(mode(), "/NL")) {
      screen += "Check C:\\BBS\\QUILLET.LOG for results of last process.\n\n";
    }
    std::vector<Outcome> outcomes;
    for (const FileRule& rule : mode().rules) {
      outcomes.push_back(rule.outcome);
    }
    return screen + countsLine(outcomes);
  }

  std::vector<std::string> expectedTree() const {
    std::vector<std::string> tree = {"BBS/", "BBS/QUILLET.EXE", "PCB/", "PCB/DIR1", "UPLOAD/"};
    if (!uses(mode(), "/NL")) {
      tree.push_back("BBS/QUILLET.LOG");
    }
    for (const Upload& upload : kUploads) {
      tree.push_back(pathOf(upload));
    }
    std::sort(tree.begin(), tree.end());
    return tree;
  }

  // An archive that received a FILE_ID.DIZ: every other member kept, the new one made from the
  // DIR entry and dated with the newest member's date and the archive's time of day.
  void expectDizAdded(const Upload& upload, const Before& archive) const {
    const std::string host = bbs_.host(pathOf(upload));
    const Statistics stats = statisticsOf(archive.members);
    std::vector<ListedMember> members;
    std::copy_if(archive.members.begin(), archive.members.end(), std::back_inserter(members),
                 [](const ListedMember& member) { return !isFileIdDiz(member); });
    members.push_back({"FILE_ID.DIZ", withTimeOfDay(stats.newestTime, upload.time)});
    EXPECT_EQ(namesAndTimes(listMembers(kind(), host)), namesAndTimes(members));
    EXPECT_EQ(memberBytes(kind(), host, "FILE_ID.DIZ"), crlfLines(dir_.texts(archive.name)));
    EXPECT_TRUE(passesIntegrityTest(kind(), host));
  }

  void expectArchives() const {
    for (std::size_t i = 0; i < kUploads.size(); ++i) {
      SCOPED_TRACE(before_[i].name);
      const std::string host = bbs_.host(pathOf(kUploads[i]));
      EXPECT_EQ(fileTime(host), kUploads[i].time) << "the archive's own date and time are kept";
      if (changesArchive(mode().rules[i].outcome)) {
        expectDizAdded(kUploads[i], before_[i]);
      } else {
        EXPECT_TRUE(bbs_.read(pathOf(kUploads[i])) == before_[i].bytes) << "archive changed";
      }
    }
  }

  Bbs bbs_;
  DirListing dir_;
  std::vector<Before> before_;
};

TEST_P(RunModes, DoWhatTheDecisionTableSays) {
  if (!kind().sample.empty()) {
    QUILLET_SKIP_WITHOUT_SAMPLE(kind().sample);
  }
  layOut();
  for (int run = 1; run <= mode().runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const ProgramOutcome outcome = bbs_.quillet(arguments());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const std::string banner = startBanner(outcome.out);
    ASSERT_FALSE(banner.empty()) << outcome.out;
    EXPECT_EQ(outcome.out, expectedScreen(banner));
    EXPECT_EQ(bbs_.read("PCB/DIR1"), expectedDir());
  }
  if (!uses(mode(), "/NL")) {
    EXPECT_EQ(withStampsMasked(bbs_.read("BBS/QUILLET.LOG")), expectedLog());
  }
  expectArchives();
  // Nothing else is left: no work directory, no QUILLET.ERR, no scratch file anywhere.
  EXPECT_EQ(bbs_.tree(), expectedTree());
}

std::vector<std::size_t> modeIndexes() {
  std::vector<std::size_t> indexes(runModes().size());
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    indexes[i] = i;
  }
  return indexes;
}

std::vector<std::string> kindNames() {
  std::vector<std::string> names;
  for (const ArchiveKind& kind : archiveKinds()) {
    names.push_back(kind.name);
  }
  return names;
}

std::string caseName(const ::testing::TestParamInfo<RunModes::ParamType>& param) {
  return std::get<0>(param.param) + "_" + runModes().at(std::get<1>(param.param)).name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RunModes,
                         ::testing::Combine(::testing::ValuesIn(kindNames()),
                                            ::testing::ValuesIn(modeIndexes())),
                         caseName);

// --- every ZIP shape uploaders make, in the default mode and under /RF
// ----------------------------

using dosarc::test::ZipShape;
using testing::runTool;

struct ZipUpload {
  ZipShape shape;
  bool hasEntry;
  std::string time;
  std::string name() const { return shape.stem + ".ZIP"; }
};

const std::vector<std::string> kOldDiz = {"An upload dated before 1980", "by a Linux caller"};

// Every ZIP shape with a DIR entry, and an upload dated before 1980 with a FILE_ID.DIZ and none,
// whose new entry must show the date it has. Dates DOS cannot stamp come back exact; the others in
// two-second steps, so they are even here.
std::vector<ZipUpload> zipUploads() {
  std::vector<ZipUpload> uploads;
  int second = 0;
  for (const ZipShape& shape : dosarc::test::zipShapes()) {
    uploads.push_back(
        {shape, true,
         "1995-07-16 14:38:" + std::string(second < 10 ? "0" : "") + std::to_string(second)});
    second += 2;
    if (shape.stem == "STORED") {
      uploads.back().time = "1975-05-05 10:00:01";
    } else if (shape.stem == "ZIP64") {
      uploads.back().time = "2110-03-03 23:59:59";
    }
  }
  uploads.push_back({{"dated before 1980", "OLD", "zip -q -j $Z OLD/FILE_ID.DIZ A.TXT", true},
                     false,
                     "1975-05-05 10:00:01"});
  std::sort(uploads.begin(), uploads.end(),
            [](const ZipUpload& a, const ZipUpload& b) { return a.name() < b.name(); });
  return uploads;
}

// Python zipfile's digest lines of an archive's members, those of root FILE_ID.DIZ members left
// out.
std::vector<std::string> otherMemberDigests(const std::string& hostPath) {
  const ProgramOutcome digests =
      runTool({"python3", "-c", std::string(dosarc::test::kPythonDigests), hostPath}, "/");
  EXPECT_EQ(digests.status, 0) << digests.err;
  std::vector<std::string> lines;
  std::istringstream in(digests.out);
  for (std::string line; std::getline(in, line);) {
    std::string name = line.substr(0, line.rfind(' '));
    std::transform(name.begin(), name.end(), name.begin(), ::toupper);
    if (name != "FILE_ID.DIZ") {
      lines.push_back(line);
    }
  }
  return lines;
}

class ZipShapes : public ::testing::TestWithParam<bool> {
 protected:
  bool replacing() const { return GetParam(); }

  Outcome outcomeOf(const ZipUpload& upload) const {
    if (replacing()) {
      return upload.hasEntry ? Outcome::kDizUpdated : Outcome::kNeitherExists;
    }
    if (upload.shape.holdsDiz) {
      return upload.hasEntry ? Outcome::kBothExist : Outcome::kEntryWritten;
    }
    return Outcome::kDizAdded;
  }

  void layOut() {
    const std::string sources = sources_.path();
    dosarc::test::writeZipSources(sources);
    fs::create_directories(sources + "/OLD");
    testing::writeHostFile(sources + "/OLD/FILE_ID.DIZ", crlfLines(kOldDiz));
    dir_.addHeading("Uploads of the week, newest last");
    for (const ZipUpload& upload : uploads_) {
      const std::string host = bbs_.host("UPLOAD/" + upload.name());
      const ProgramOutcome made =
          runTool({"sh", "-c", dosarc::test::zipCommand(upload.shape, host)}, sources);
      ASSERT_EQ(made.status, 0) << upload.name() << ": " << made.err;
      setFileTime(host, upload.time);
      before_.push_back(bbs_.read("UPLOAD/" + upload.name()));
      if (upload.hasEntry) {
        dir_.addEntry(upload.name(),
                      entryLines(upload.name(), 12345, "01-02-93",
                                 {"DIR description of " + upload.name(), "Uploaded by: A Caller"}));
      }
    }
    bbs_.put("PCB/DIR1", dir_.text());
  }

  std::string expectedScreen(const std::string& banner) const {
    std::string screen = banner;
    for (std::size_t i = 0; i < uploads_.size(); ++i) {
      const ZipUpload& upload = uploads_[i];
      screen += "Processing file " + std::to_string(i + 1) + " of " +
                std::to_string(uploads_.size()) + "\n\nChecking archive " + upload.name() +
                " - Archive type is ZIP\n\n";
      for (const char lookup : std::string(replacing() ? "P" : "FP")) {
        screen += lookupScreen(lookup, upload.shape.holdsDiz, upload.hasEntry);
      }
      screen += actionScreen(outcomeOf(upload), upload.name());
    }
    std::vector<Outcome> outcomes;
    for (const ZipUpload& upload : uploads_) {
      outcomes.push_back(outcomeOf(upload));
    }
    return screen + "Check C:\\BBS\\QUILLET.LOG for results of last process.\n\n" +
           countsLine(outcomes);
  }

  std::string expectedLog() const {
    std::string log = "MM-DD-YYYY - HH:MM:SS Began processing PCBoard DIR C:\\PCB\\DIR1\r\n";
    for (const ZipUpload& upload : uploads_) {
      log += logLine(outcomeOf(upload), upload.name()) + "\r\n";
    }
    return log + "MM-DD-YYYY - HH:MM:SS --- DONE --- Process successful!\r\n";
  }

  std::string expectedDir() const {
    DirListing dir = dir_;
    for (std::size_t i = 0; i < uploads_.size(); ++i) {
      if (outcomeOf(uploads_[i]) == Outcome::kEntryWritten) {
        dir.addEntry(uploads_[i].name(), entryLines(uploads_[i].name(), before_[i].size(),
                                                    dosDate(uploads_[i].time), kOldDiz));
      } else if (changesArchive(outcomeOf(uploads_[i]))) {
        dir.resizeEntry(uploads_[i].name(), bbs_.read("UPLOAD/" + uploads_[i].name()).size());
      }
    }
    return dir.text();
  }

  // An archive given a FILE_ID.DIZ tests whole with unzip and 7-Zip and keeps every other member
  // byte for byte; any archive keeps its own date.
  void expectArchives() const {
    const ArchiveKind& zip = archiveKind("ZIP");
    for (std::size_t i = 0; i < uploads_.size(); ++i) {
      const ZipUpload& upload = uploads_[i];
      SCOPED_TRACE(upload.name());
      const std::string host = bbs_.host("UPLOAD/" + upload.name());
      EXPECT_EQ(fileTime(host), upload.time);
      if (!changesArchive(outcomeOf(upload))) {
        EXPECT_TRUE(bbs_.read("UPLOAD/" + upload.name()) == before_[i]) << "archive changed";
        continue;
      }
      EXPECT_EQ(runTool({"unzip", "-tq", host}, "/").status, 0);
      EXPECT_EQ(runTool({"7zz", "t", host}, "/").status, 0);
      const std::string original = bbs_.host("UPLOAD/ORIGINAL.ZIP");
      testing::writeHostFile(original, before_[i]);
      EXPECT_EQ(otherMemberDigests(host), otherMemberDigests(original));
      fs::remove(original);
      EXPECT_EQ(memberBytes(zip, host, "FILE_ID.DIZ"), crlfLines(dir_.texts(upload.name())));
    }
  }

  testing::TempDirectory sources_;
  Bbs bbs_;
  DirListing dir_;
  std::vector<ZipUpload> uploads_ = zipUploads();
  std::vector<std::string> before_;  // each upload's bytes
};

TEST_P(ZipShapes, EveryShapeTakesTheAddAndSaysSo) {
  layOut();
  const ProgramOutcome outcome =
      bbs_.quillet(replacing() ? std::vector<std::string>{"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1", "/RF"}
                               : std::vector<std::string>{"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  const std::string banner = startBanner(outcome.out);
  ASSERT_FALSE(banner.empty()) << outcome.out;
  EXPECT_EQ(outcome.out, expectedScreen(banner));
  EXPECT_EQ(withStampsMasked(bbs_.read("BBS/QUILLET.LOG")), expectedLog());
  EXPECT_EQ(bbs_.read("PCB/DIR1"), expectedDir());
  expectArchives();
  std::vector<std::string> tree = {"BBS/", "BBS/QUILLET.EXE", "BBS/QUILLET.LOG",
                                   "PCB/", "PCB/DIR1",        "UPLOAD/"};
  for (const ZipUpload& upload : uploads_) {
    tree.push_back("UPLOAD/" + upload.name());
  }
  std::sort(tree.begin(), tree.end());
  EXPECT_EQ(bbs_.tree(), tree);
}

INSTANTIATE_TEST_SUITE_P(DefaultAndRF, ZipShapes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "RF" : "Default");
                         });

}  // namespace
}  // namespace quillet::e2e
