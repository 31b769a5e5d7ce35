// A run killed at any moment, then the same command again. The kill is kill -9 of the program and
// of everything it started (dosarc's server, the command it runs and the tools that command
// runs), all at one moment: at times spread over the run, and at the moments that matter most,
// caught as they happen: while dosarc writes the new copy of an archive, right after it put the
// copy in the archive's place, and while the DIR file is replaced. The batch holds every archive
// kind both ways: uploads that bring a FILE_ID.DIZ (their entry gets written) and uploads the
// sysop described in the DIR file (a FILE_ID.DIZ made from the entry gets added).
//
// After the kill the DIR file is whole (as before the run, or as a commit left it), every
// archive is whole and keeps its date, and the run log claims nothing the kill lost. After the
// rerun all is as an undisturbed run leaves it: every archive whole, with its own date and the
// right members; every DIR line that was there before still there and every entry right; no
// temporary file left anywhere. One loss is known and accepted: a kill between an add and the
// next commit loses that entry's new size, as the rerun finds both descriptions and does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/ArchiveKinds.h"
#include "e2e/Bbs.h"
#include "e2e/DirListing.h"
#include "e2e/FileTimes.h"
#include "e2e/FolderWatch.h"
#include "e2e/MemberListing.h"
#include "e2e/Processes.h"
#include "platform/testing/Samples.h"
#include "platform/testing/TextAndErrors.h"

namespace quillet::e2e {
namespace {

using testing::linesOf;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

const std::vector<std::string> kArguments = {"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"};

// --- the batch ------------------------------------------------------------------------------

struct Upload {
  const ArchiveKind* kind = nullptr;
  bool bringsDiz = false;
  std::string name;  // "ZIPDIZ.ZIP" brings a FILE_ID.DIZ, "ZIPDIR.ZIP" has a DIR entry
  std::string time;  // the archive's own date, one per upload, odd seconds included
};

const std::vector<Upload>& uploads() {
  static const std::vector<Upload> all = [] {
    std::vector<Upload> list;
    int day = 10;
    for (const ArchiveKind& kind : archiveKinds()) {
      for (const bool bringsDiz : {true, false}) {
        const std::string name = kind.name + (bringsDiz ? "DIZ." : "DIR.") + kind.extension;
        list.push_back({&kind, bringsDiz, name,
                        "1996-03-" + std::to_string(day) + " 10:20:" + std::to_string(day + 21)});
        ++day;
      }
    }
    return list;
  }();
  return all;
}

std::vector<std::string> sysopTexts(const Upload& upload) {
  return {upload.name + " as the sysop describes it", "with a second line"};
}

// The uploads as they arrive, made once: the Debian tools and dosarc's adds to the samples take
// longer than copying.
class Arrivals {
 public:
  Arrivals() {
    for (const Upload& upload : uploads()) {
      std::vector<Member> members = baseMembers(*upload.kind);
      if (upload.bringsDiz) {
        members.push_back({"FILE_ID.DIZ", upload.name + " as its author describes it\r\n",
                           "1996-03-01 08:00:00"});
      }
      makeArchive(*upload.kind, folder_.path() + "/" + upload.name, members);
    }
  }
  // Puts the uploads into C:\UPLOAD, each with its date.
  void copyTo(const Bbs& bbs) const {
    for (const Upload& upload : uploads()) {
      const std::string host = bbs.host("UPLOAD/" + upload.name);
      fs::copy_file(folder_.path() + "/" + upload.name, host);
      setFileTime(host, upload.time);
    }
  }

 private:
  testing::TempDirectory folder_;
};

// The BBS before the run: the uploads, and a DIR file with a heading, an entry of a file not in
// the batch, the entries of the uploads described by the sysop and a Ctrl-Z that ends it.
std::string layOut(const Bbs& bbs, const Arrivals& arrivals) {
  fs::create_directories(bbs.host("TMP"));  // dosarc's private folders: see quilletStart
  arrivals.copyTo(bbs);
  DirListing dir;
  dir.addHeading("Uploads of the week");
  dir.addEntry("OLDGAME.ZIP", entryLines("OLDGAME.ZIP", 12345, "01-02-95", {"Kept as it is"}));
  for (const Upload& upload : uploads()) {
    if (!upload.bringsDiz) {
      dir.addEntry(upload.name, entryLines(upload.name, 100, "03-01-96", sysopTexts(upload)));
    }
  }
  bbs.put("PCB/DIR1", dir.text() + "\x1a");
  return bbs.read("PCB/DIR1");
}

// dosarc's private folders go to C:\TMP rather than the host's /tmp: those a kill leaves go with
// the BBS.
testing::ProgramStart quilletStart(const Bbs& bbs) {
  return bbs.quilletStart(kArguments, Bbs::RunWith{{"TMPDIR=" + bbs.host("TMP")}, {}, {}});
}

// --- what the BBS holds ---------------------------------------------------------------------

// An archive as independent readers see it.
struct ArchiveReading {
  bool whole = false;
  std::vector<std::string> members;  // their names, in archive order
  std::string diz;                   // the FILE_ID.DIZ; empty when there is none

  bool operator==(const ArchiveReading&) const = default;
};

void PrintTo(const ArchiveReading& reading, std::ostream* os) {
  *os << (reading.whole ? "whole" : "damaged") << " [";
  for (const std::string& member : reading.members) {
    *os << member << " ";
  }
  *os << "] " << ::testing::PrintToString(reading.diz);
}

// Reads archives with independent readers. Many kills leave an archive byte for byte as an
// earlier look found it; those bytes are read once.
class ArchiveReader {
 public:
  ArchiveReading read(const ArchiveKind& kind, const std::string& host) {
    const std::string bytes = testing::readHostFile(host);
    const auto known = readings_.find(bytes);
    if (known != readings_.end()) {
      return known->second;
    }
    ArchiveReading reading;
    reading.whole = passesIntegrityTest(kind, host);
    if (reading.whole) {
      for (const ListedMember& member : listMembers(kind, host)) {
        reading.members.push_back(member.name);
        if (member.name == "FILE_ID.DIZ") {
          reading.diz = memberBytes(kind, host, member.name);
        }
      }
    }
    return readings_[bytes] = reading;
  }

 private:
  std::map<std::string, ArchiveReading> readings_;
};

struct BbsState {
  std::string dir;
  std::map<std::string, ArchiveReading> archives;  // by upload name
  std::map<std::string, std::string> times;        // by upload name
};

BbsState stateOf(const Bbs& bbs, ArchiveReader& reader) {
  BbsState state{bbs.read("PCB/DIR1"), {}, {}};
  for (const Upload& upload : uploads()) {
    const std::string host = bbs.host("UPLOAD/" + upload.name);
    state.archives[upload.name] = reader.read(*upload.kind, host);
    state.times[upload.name] = fileTime(host);
  }
  return state;
}

// Whether the DIR file has an entry line for the archive.
bool hasEntry(const std::string& dir, const std::string& name) {
  return dir.starts_with(name + " ") || dir.find("\n" + name + " ") != std::string::npos;
}

// The DIR file with the size column of these archives' entry lines left out.
std::string withoutSizes(const std::string& dir, const std::set<std::string>& names) {
  std::string out;
  for (std::string line : linesOf(dir)) {
    if (names.contains(line.substr(0, line.find(' ')))) {
      line = withoutSize(line);
    }
    out += line + "\n";
  }
  return out;
}

// The uploads described by the sysop that hold a FILE_ID.DIZ: their new size may be lost.
std::set<std::string> addedTo(const BbsState& state) {
  std::set<std::string> names;
  for (const Upload& upload : uploads()) {
    if (!upload.bringsDiz && !state.archives.at(upload.name).diz.empty()) {
      names.insert(upload.name);
    }
  }
  return names;
}

// The temporary files on the drive: dosarc's copies beside archives, the copies of DIR files,
// the work directory. (dosarc's private folders in TMPDIR, C:\TMP here, are left out: one that a
// kill leaves stays there for the system's clean-up of temporary folders.)
std::vector<std::string> temporaryFiles(const Bbs& bbs) {
  std::vector<std::string> found;
  for (const std::string& entry : bbs.tree()) {
    const std::string name = fs::path(entry).filename().string();
    if (name.starts_with(".dosarc-") || entry.ends_with(".$$$") || entry.starts_with("QUILLET")) {
      found.push_back(entry);
    }
  }
  return found;
}

// --- the undisturbed run --------------------------------------------------------------------

struct Reference {
  std::string dirBefore;
  BbsState before;
  BbsState after;
  microseconds runTime{};
};

// The run undisturbed, once per test program: what every rerun must come to, and how long it
// takes.
const Reference& reference(const Arrivals& arrivals, ArchiveReader& reader) {
  static const Reference made = [&] {
    Reference ref;
    const Bbs bbs;
    ref.dirBefore = layOut(bbs, arrivals);
    ref.before = stateOf(bbs, reader);
    const auto started = Clock::now();
    const ProgramOutcome run = testing::runProgram(quilletStart(bbs));
    ref.runTime = std::chrono::duration_cast<microseconds>(Clock::now() - started);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    ref.after = stateOf(bbs, reader);
    return ref;
  }();
  return made;
}

// The reference itself: every archive whole and dated as it came; the authors' descriptions
// reached the DIR file, the sysop's the archives (as a member added to the others); every line
// there before is still there (the entries of archives that received a FILE_ID.DIZ with their new
// size).
void expectTheJobDone(const Reference& ref) {
  std::set<std::string> resized;
  for (const Upload& upload : uploads()) {
    SCOPED_TRACE(upload.name);
    const ArchiveReading& archive = ref.after.archives.at(upload.name);
    EXPECT_TRUE(archive.whole);
    EXPECT_EQ(ref.after.times.at(upload.name), upload.time);
    EXPECT_TRUE(hasEntry(ref.after.dir, upload.name));
    if (upload.bringsDiz) {
      EXPECT_EQ(archive, ref.before.archives.at(upload.name));
      EXPECT_NE(ref.after.dir.find(upload.name + " as its author describes it"), std::string::npos);
    } else {
      std::vector<std::string> members = ref.before.archives.at(upload.name).members;
      members.push_back("FILE_ID.DIZ");
      EXPECT_EQ(archive.members, members);
      EXPECT_EQ(archive.diz, sysopTexts(upload)[0] + "\r\n" + sysopTexts(upload)[1] + "\r\n");
      resized.insert(upload.name);
    }
  }
  const std::string after = withoutSizes(ref.after.dir, resized);
  for (const std::string& line : linesOf(withoutSizes(ref.dirBefore, resized))) {
    EXPECT_NE(after.find(line + "\n"), std::string::npos) << line;
  }
}

// --- the kill -------------------------------------------------------------------------------

// What a kill waits for: a time into the run, or an event seen in the upload folder or the DIR
// file's folder.
enum class Moment {
  kTime,
  kCopyCreated,      // dosarc created the copy of an archive it adds to
  kArchiveReplaced,  // dosarc renamed the copy over the archive
  kDirCopyCreated,   // the commit created the DIR file's new copy
  kDirReplaced,      // the commit renamed it over the DIR file
};

struct KillPoint {
  Moment moment;
  int nth = 1;            // the event of the moment's kind the kill waits for
  microseconds after{};   // from the event, or for kTime from the start
  double shareOfRun = 0;  // kTime: `after` is this share of the undisturbed run's time
};

std::string describe(const KillPoint& point) {
  static const std::map<Moment, std::string> events = {
      {Moment::kCopyCreated, "dosarc's copy"},
      {Moment::kArchiveReplaced, "archive replacement"},
      {Moment::kDirCopyCreated, "DIR copy"},
      {Moment::kDirReplaced, "DIR replacement"}};
  const std::string after = std::to_string(point.after.count()) + " us";
  if (point.moment == Moment::kTime) {
    return "killed " + after + " into the run";
  }
  return "killed " + after + " after " + events.at(point.moment) + " " + std::to_string(point.nth);
}

bool isArchiveName(const std::string& name) {
  return std::any_of(uploads().begin(), uploads().end(),
                     [&name](const Upload& upload) { return upload.name == name; });
}

// Whether the event is one of the moment's kind.
bool marks(Moment moment, const FolderWatch::Event& event, const Bbs& bbs) {
  const bool inUploads = event.folder == bbs.host("UPLOAD");
  switch (moment) {
    case Moment::kTime:
      return false;
    case Moment::kCopyCreated:
      return inUploads && !event.renamedInto && event.name.starts_with(".dosarc-");
    case Moment::kArchiveReplaced:
      return inUploads && event.renamedInto && isArchiveName(event.name);
    case Moment::kDirCopyCreated:
      return !inUploads && !event.renamedInto && event.name == "DIR1.$$$";
    case Moment::kDirReplaced:
      return !inUploads && event.renamedInto && event.name == "DIR1";
  }
  return false;
}

// Runs quillet and kills it at the point; false when the run ended before the moment came.
bool runKilledAt(const Bbs& bbs, const KillPoint& point) {
  FolderWatch watch({bbs.host("UPLOAD"), bbs.host("PCB")});
  RunningProgram run(quilletStart(bbs));
  Clock::time_point killAt =
      point.moment == Moment::kTime ? Clock::now() + point.after : Clock::time_point::max();
  int seen = 0;
  while (Clock::now() < killAt) {
    if (run.ended()) {
      return false;
    }
    const microseconds wait =
        killAt == Clock::time_point::max()
            ? microseconds(1000)
            : std::min(microseconds(1000),
                       std::chrono::duration_cast<microseconds>(killAt - Clock::now()));
    for (const FolderWatch::Event& event : watch.next(wait)) {
      if (marks(point.moment, event, bbs) && ++seen == point.nth) {
        killAt = Clock::now() + point.after;
      }
    }
  }
  killWithEverythingItStarted(run);
  run.wait();
  return true;
}

// --- what a kill may leave, and what the rerun must ---------------------------------------

// After the kill: each archive whole, dated as it came, as it came or as the job leaves it; the
// DIR file as before the run or as a commit left it; the run log claims only what is done.
void expectWholeAfterKill(const Bbs& bbs, const Reference& ref, const BbsState& killed) {
  for (const Upload& upload : uploads()) {
    SCOPED_TRACE(upload.name);
    const ArchiveReading& archive = killed.archives.at(upload.name);
    EXPECT_TRUE(archive.whole);
    EXPECT_EQ(killed.times.at(upload.name), upload.time);
    EXPECT_TRUE(archive == ref.before.archives.at(upload.name) ||
                archive == ref.after.archives.at(upload.name))
        << ::testing::PrintToString(archive);
  }
  // A commit writes what the run decided since the last one: a DIR file that a commit left holds
  // the new entries of a first part of the batch, and new sizes where archives were added to.
  std::set<std::string> resizable;
  for (const Upload& upload : uploads()) {
    if (!upload.bringsDiz) {
      resizable.insert(upload.name);
    }
  }
  std::string committed;
  std::string entry;
  for (const std::string& line : linesOf(withoutSizes(ref.after.dir, resizable))) {
    if (!line.empty() && line[0] != ' ') {
      entry = line.substr(0, line.find(' '));
    }
    if (!isArchiveName(entry) || hasEntry(killed.dir, entry)) {
      committed += line + "\n";
    }
  }
  EXPECT_EQ(withoutSizes(killed.dir, resizable), committed) << "not a DIR file a commit leaves";
  for (const std::string& line : linesOf(bbs.read("QUILLET/QUILLET.LOG"))) {
    for (const Upload& upload : uploads()) {
      if (line.find("FILE_ID.DIZ added to directory listing for file " + upload.name) !=
          std::string::npos) {
        EXPECT_TRUE(hasEntry(killed.dir, upload.name)) << line;
      }
      if (line.find("FILE_ID.DIZ added to C:\\UPLOAD\\" + upload.name) != std::string::npos) {
        EXPECT_FALSE(killed.archives.at(upload.name).diz.empty()) << line;
      }
    }
  }
}

// After the rerun: as the undisturbed run left it, but for the sizes a kill lost.
void expectAsUndisturbed(const Bbs& bbs, const Reference& ref, const BbsState& killed,
                         const BbsState& rerun, const std::string& rerunLog) {
  for (const Upload& upload : uploads()) {
    SCOPED_TRACE(upload.name);
    EXPECT_EQ(rerun.archives.at(upload.name), ref.after.archives.at(upload.name));
    EXPECT_EQ(rerun.times.at(upload.name), upload.time);
  }
  const std::set<std::string> sizesMayBeLost = addedTo(killed);
  EXPECT_EQ(withoutSizes(rerun.dir, sizesMayBeLost), withoutSizes(ref.after.dir, sizesMayBeLost));
  EXPECT_EQ(temporaryFiles(bbs), std::vector<std::string>{});
  // What the kill left in the upload folder is no upload of the sysop's.
  EXPECT_EQ(rerunLog.find("No DOS name"), std::string::npos) << rerunLog;
}

// --- the tests ------------------------------------------------------------------------------

struct KillPoints {
  std::string name;
  std::vector<KillPoint> points;
  // Whether these mean to kill dosarc while it writes a copy: then some kill leaves one.
  bool insideAdds = false;
};

void PrintTo(const KillPoints& points, std::ostream* os) {
  *os << points.name;
}

class KillAndRerun : public ::testing::TestWithParam<KillPoints> {};

TEST_P(KillAndRerun, TheRerunLeavesWhatAnUndisturbedRunLeaves) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  static const Arrivals arrivals;
  static ArchiveReader reader;
  const Reference& ref = reference(arrivals, reader);
  expectTheJobDone(ref);
  ASSERT_FALSE(HasFailure());

  int copiesLeft = 0;
  for (KillPoint point : GetParam().points) {
    if (point.moment == Moment::kTime) {
      point.after = std::chrono::duration_cast<microseconds>(ref.runTime * point.shareOfRun);
    }
    SCOPED_TRACE(describe(point));
    const Bbs bbs;
    layOut(bbs, arrivals);
    const bool killed = runKilledAt(bbs, point);
    ASSERT_TRUE(killed || point.moment == Moment::kTime) << "the run ended before the moment came";
    const BbsState afterKill = stateOf(bbs, reader);
    expectWholeAfterKill(bbs, ref, afterKill);
    const std::vector<std::string> left = bbs.tree();
    copiesLeft += static_cast<int>(std::count_if(left.begin(), left.end(), [](const auto& entry) {
      return entry.starts_with("UPLOAD/.dosarc-");
    }));

    const std::string homeLog = bbs.read("BBS/QUILLET.LOG");
    const ProgramOutcome rerun = testing::runProgram(quilletStart(bbs));
    ASSERT_EQ(rerun.status, 0) << rerun.out << rerun.err;
    expectAsUndisturbed(bbs, ref, afterKill, stateOf(bbs, reader),
                        bbs.read("BBS/QUILLET.LOG").substr(homeLog.size()));
  }
  if (GetParam().insideAdds) {
    EXPECT_GT(copiesLeft, 0) << "no kill came while dosarc wrote a copy";
  }
}

// Kill points at each event of the moment's kind in the batch, `after` each.
std::vector<KillPoint> atEach(Moment moment, int events, std::vector<microseconds> afters) {
  std::vector<KillPoint> points;
  for (int nth = 1; nth <= events; ++nth) {
    for (const microseconds after : afters) {
      points.push_back({moment, nth, after});
    }
  }
  return points;
}

// Killed runs go slower than the undisturbed one: the times reach beyond its end.
std::vector<KillPoint> spreadOverTheRun(int count, double lastShare) {
  std::vector<KillPoint> points;
  for (int n = 0; n < count; ++n) {
    points.push_back({Moment::kTime, 1, {}, lastShare * n / (count - 1)});
  }
  return points;
}

const int kAdds = static_cast<int>(std::count_if(
    uploads().begin(), uploads().end(), [](const Upload& upload) { return !upload.bringsDiz; }));

INSTANTIATE_TEST_SUITE_P(
    Moments, KillAndRerun,
    ::testing::Values(KillPoints{"SpreadOverTheRun", spreadOverTheRun(34, 1.3)},
                      KillPoints{"WhileDosarcWritesACopy",
                                 atEach(Moment::kCopyCreated, kAdds,
                                        {microseconds(0), microseconds(500), microseconds(2000)}),
                                 true},
                      KillPoints{"RightAfterAnArchiveWasReplaced",
                                 atEach(Moment::kArchiveReplaced, kAdds, {microseconds(0)})},
                      KillPoints{
                          "WhileTheDirFileIsReplaced",
                          {{Moment::kDirCopyCreated, 1, {}}, {Moment::kDirReplaced, 1, {}}}}),
    [](const ::testing::TestParamInfo<KillPoints>& param) { return param.param.name; });

// A run finds copies of archives in its upload folder: one left by an add that was killed (no
// process holds it), one of another node's add going on now (its writer holds its lock). The run
// clears the first away and keeps the second, and names neither as a file without a DOS name;
// a file whose name only looks like a copy's is the sysop's.
TEST(KilledAdds, TheNextRunClearsTheirCopiesAndKeepsLiveOnes) {
  const Bbs bbs;
  makeArchive(archiveKind("ZIP"), bbs.host("UPLOAD/GAME.ZIP"),
              {{"GAME.EXE", "MZ a game\r\n", "1996-03-01 08:00:00"},
               {"FILE_ID.DIZ", "A game\r\n", "1996-03-01 08:00:00"}});
  bbs.put("PCB/DIR1", "");
  bbs.put("UPLOAD/.dosarc-K1lled", "half an archive");
  bbs.put("UPLOAD/.dosarc-L1veNw", "another node's copy");
  bbs.put("UPLOAD/.dosarc-notes", "the sysop's notes");
  const HeldLock live(bbs.host("UPLOAD/.dosarc-L1veNw"));
  ASSERT_TRUE(live.held());

  const ProgramOutcome run = bbs.quillet(kArguments);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_FALSE(bbs.exists("UPLOAD/.dosarc-K1lled"));
  EXPECT_TRUE(bbs.exists("UPLOAD/.dosarc-L1veNw"));
  EXPECT_TRUE(bbs.exists("UPLOAD/.dosarc-notes"));
  const std::string log = bbs.read("BBS/QUILLET.LOG");
  EXPECT_NE(log.find("/UPLOAD/.dosarc-notes skipped.  No DOS name"), std::string::npos) << log;
  EXPECT_EQ(log.find("/UPLOAD/.dosarc-K1lled"), std::string::npos) << log;
  EXPECT_EQ(log.find("/UPLOAD/.dosarc-L1veNw"), std::string::npos) << log;
  EXPECT_NE(bbs.read("PCB/DIR1").find("GAME.ZIP"), std::string::npos);
}

}  // namespace
}  // namespace quillet::e2e
