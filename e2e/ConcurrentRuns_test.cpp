// Several nodes of a BBS run Quillet at the same moment, and the BBS writes the DIR file while
// Quillet runs. Counted over many rounds, each must be zero: entries lost, lines lost,
// descriptions put into the wrong archive or entry, log lines lost or mixed, runs that ended in
// an error because of another. A run killed while it holds a lock never makes the next wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/ArchiveKinds.h"
#include "e2e/Bbs.h"
#include "e2e/DirListing.h"
#include "e2e/Processes.h"
#include "e2e/RunTexts.h"
#include "platform/testing/TextAndErrors.h"

namespace quillet::e2e {
namespace {

using testing::linesOf;

using testing::runTool;

// One node's uploads: NODEn\P01.ZIP ... Odd archives bring a FILE_ID.DIZ and have no entry;
// even ones have an entry and no FILE_ID.DIZ. Every text names its archive, so that a
// description that reaches another archive or entry shows.
struct Node {
  std::string folder;  // "NODE1"
  std::string prefix;  // "P"
  int archives = 4;

  std::string name(int i) const {
    return prefix + (i < 10 ? "0" : "") + std::to_string(i) + ".ZIP";
  }
  static bool bringsDiz(int i) { return i % 2 == 1; }
  static std::string dizText(const std::string& name) { return "FILE_ID.DIZ of " + name; }
  static std::string sysopText(const std::string& name) { return "Sysop text for " + name; }
  std::vector<std::string> arguments() const {
    return {"C:\\" + folder + "\\*.*", "C:\\PCB\\DIR1"};
  }
};

// What went wrong in a round (or a run); every count must stay zero.
struct Tally {
  int entriesLost = 0;          // an archive's entry missing, or written twice
  int dizLost = 0;              // an archive that should have received its FILE_ID.DIZ has none
  int linesLost = 0;            // a line of the DIR file, there before or appended, gone
  int wrongDescriptions = 0;    // a text of one archive in another archive or entry
  int logLinesLostOrMixed = 0;  // a run's log lines not whole, in order and together
  int runsFailed = 0;           // a run that ended in an error or did not end normally

  Tally& operator+=(const Tally& other) {
    entriesLost += other.entriesLost;
    dizLost += other.dizLost;
    linesLost += other.linesLost;
    wrongDescriptions += other.wrongDescriptions;
    logLinesLostOrMixed += other.logLinesLostOrMixed;
    runsFailed += other.runsFailed;
    return *this;
  }
};

void expectNothingWentWrong(const Tally& tally) {
  EXPECT_EQ(tally.entriesLost, 0);
  EXPECT_EQ(tally.dizLost, 0);
  EXPECT_EQ(tally.linesLost, 0);
  EXPECT_EQ(tally.wrongDescriptions, 0);
  EXPECT_EQ(tally.logLinesLostOrMixed, 0);
  EXPECT_EQ(tally.runsFailed, 0);
}

// A DIR file of filler entries, each of two lines.
std::vector<std::string> fillerLines(int entries) {
  std::vector<std::string> lines = {"Uploads of every node, newest last"};
  for (int i = 1; i <= entries; ++i) {
    const std::string name = "FL" + std::to_string(100000 + i).substr(1) + ".ZIP";
    lines.push_back(entryLine(name, 1000 + i, "01-02-95", "Filler entry " + std::to_string(i)));
    lines.push_back(continuationLine("its second line"));
  }
  return lines;
}

class Uploads {
 public:
  explicit Uploads(std::vector<Node> nodes, int fillerEntries = 20)
      : nodes_(std::move(nodes)), before_(fillerLines(fillerEntries)) {
    for (const Node& node : nodes_) {
      std::filesystem::create_directories(bbs.host(node.folder));
      for (int i = 1; i <= node.archives; ++i) {
        const std::string name = node.name(i);
        std::vector<Member> members = {{"README.DOC", "read me\r\n", "1995-05-05 12:00:00"}};
        if (Node::bringsDiz(i)) {
          members.push_back({"FILE_ID.DIZ", Node::dizText(name) + "\r\n", "1995-05-05 12:00:00"});
        } else {
          const auto lines = entryLines(name, 300, "05-05-95", {Node::sysopText(name)});
          before_.insert(before_.end(), lines.begin(), lines.end());
        }
        makeArchive(archiveKind("ZIP"), bbs.host(node.folder + "/" + name), members);
      }
    }
    bbs.put("PCB/DIR1", crlfLines(before_));
  }

  // What the DIR file, the archives and (unless left out) the home log show of the runs.
  enum class Log { kChecked, kLeftOut };
  Tally check(const std::vector<std::string>& appended = {}, Log log = Log::kChecked) const {
    Tally tally;
    const std::vector<std::string> dir =
        linesOf(bbs.read("PCB/DIR1"), testing::CarriageReturn::kDropped);
    tally.linesLost = linesMissing(dir, before_) + linesMissing(dir, appended);
    for (const Node& node : nodes_) {
      for (int i = 1; i <= node.archives; ++i) {
        checkArchive(node, node.name(i), Node::bringsDiz(i), dir, tally);
      }
    }
    if (log == Log::kChecked) {
      tally.logLinesLostOrMixed = logBlocksAmiss();
    }
    return tally;
  }

  // A run's end: normal, without an error report, and without a word of one on the screen.
  static Tally runEnd(const testing::ProgramOutcome& outcome) {
    Tally tally;
    if (outcome.status != 0 || outcome.out.find(" --- ") != std::string::npos ||
        outcome.out.find("Program error") != std::string::npos) {
      ADD_FAILURE() << "a run ended badly (" << outcome.status << "):\n"
                    << outcome.out << outcome.err;
      tally.runsFailed = 1;
    }
    return tally;
  }

  Tally errorReports() const { return Tally{0, 0, 0, 0, 0, bbs.exists("BBS/QUILLET.ERR") ? 1 : 0}; }

  Bbs bbs;

 private:
  // Lines of `wanted` that `dir` does not hold, in their order.
  static int linesMissing(const std::vector<std::string>& dir,
                          const std::vector<std::string>& wanted) {
    int missing = 0;
    auto at = dir.begin();
    for (const std::string& line : wanted) {
      const auto found = std::find_if(at, dir.end(), [&line](const std::string& kept) {
        return withoutSize(kept) == withoutSize(line);
      });
      if (found == dir.end()) {
        ++missing;
      } else {
        at = found + 1;
      }
    }
    return missing;
  }

  // The text after the entry line's date, for each entry of the archive.
  static std::vector<std::string> entryTexts(const std::vector<std::string>& dir,
                                             const std::string& name) {
    std::vector<std::string> texts;
    for (const std::string& line : dir) {
      if (line.starts_with(name + " ")) {
        texts.push_back(entryText(line));
      }
    }
    return texts;
  }

  void checkArchive(const Node& node, const std::string& name, bool bringsDiz,
                    const std::vector<std::string>& dir, Tally& tally) const {
    const std::vector<std::string> texts = entryTexts(dir, name);
    const std::string own = bringsDiz ? Node::dizText(name) : Node::sysopText(name);
    if (texts.size() != 1) {
      ADD_FAILURE() << name << " has " << texts.size() << " entries";
      ++tally.entriesLost;
    }
    for (const std::string& text : texts) {
      if (text != own) {
        ADD_FAILURE() << name << "'s entry reads \"" << text << "\"";
        ++tally.wrongDescriptions;
      }
    }
    const std::string archive = bbs.host(node.folder + "/" + name);
    const auto diz = runTool({"unzip", "-p", archive, "FILE_ID.DIZ"}, "/");
    if (diz.status != 0) {
      ADD_FAILURE() << name << " holds no FILE_ID.DIZ";
      ++tally.dizLost;
    } else if (diz.out != own + "\r\n") {
      ADD_FAILURE() << name << "'s FILE_ID.DIZ reads \"" << diz.out << "\"";
      ++tally.wrongDescriptions;
    }
  }

  // Each run's log lines: begun, one line per archive in order, done; together, whole.
  int logBlocksAmiss() const {
    const std::vector<std::string> log =
        linesOf(withStampsMasked(bbs.read("BBS/QUILLET.LOG")), testing::CarriageReturn::kDropped);
    int amiss = 0;
    for (const Node& node : nodes_) {
      std::vector<std::string> block = {
          "MM-DD-YYYY - HH:MM:SS Began processing PCBoard DIR C:\\PCB\\DIR1"};
      for (int i = 1; i <= node.archives; ++i) {
        const std::string name = node.name(i);
        block.push_back(Node::bringsDiz(i)
                            ? "FILE_ID.DIZ added to directory listing for file " + name
                            : "FILE_ID.DIZ added to C:\\" + node.folder + "\\" + name +
                                  " using PCBoard description");
      }
      block.push_back("MM-DD-YYYY - HH:MM:SS --- DONE --- Process successful!");
      if (std::search(log.begin(), log.end(), block.begin(), block.end()) == log.end()) {
        ADD_FAILURE() << node.folder << "'s run is not whole in the log:\n"
                      << bbs.read("BBS/QUILLET.LOG");
        ++amiss;
      }
    }
    return amiss;
  }

  std::vector<Node> nodes_;
  std::vector<std::string> before_;
};

const std::vector<std::string> kExitStatus = {"QUILLET_EXIT_STATUS=1"};

// --- two runs at once on one DIR file
// ---------------------------------------------------------

struct Overlap {
  std::string name;
  bool sameWorkDrive;
};

void PrintTo(const Overlap& overlap, std::ostream* os) {
  *os << overlap.name;
}

class TwoRunsAtOnce : public ::testing::TestWithParam<Overlap> {};

// Node 1 starts; node 2 starts a random moment later (the seed is printed, to replay a round).
TEST_P(TwoRunsAtOnce, NeitherLosesNorMixesAnything) {
  constexpr int kRounds = 8;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> offset(0, 400);
  Tally total;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Node first{"NODE1", "P", 6};
    const Node second{"NODE2", "Q", 6};
    const Uploads uploads({first, second}, 2000);
    const testing::TempDirectory driveD;
    Bbs::RunWith firstWith{kExitStatus, {}, {}};
    Bbs::RunWith secondWith = firstWith;
    std::vector<std::string> secondArguments = second.arguments();
    if (!GetParam().sameWorkDrive) {
      secondWith.moreDrives = ";D=" + driveD.path();
      secondArguments.push_back("/WKD:");
    }
    RunningProgram one(uploads.bbs.quilletStart(first.arguments(), firstWith));
    std::this_thread::sleep_for(std::chrono::milliseconds(offset(random)));
    RunningProgram two(uploads.bbs.quilletStart(secondArguments, secondWith));
    total += Uploads::runEnd(one.wait());
    total += Uploads::runEnd(two.wait());
    total += uploads.errorReports();
    total += uploads.check();
  }
  expectNothingWentWrong(total);
}

INSTANTIATE_TEST_SUITE_P(Nodes, TwoRunsAtOnce,
                         ::testing::Values(Overlap{"SameWorkDrive", true},
                                           Overlap{"DifferentWorkDrives", false}),
                         [](const ::testing::TestParamInfo<Overlap>& param) {
                           return param.param.name;
                         });

// --- a run while the BBS appends entries to the DIR file
// ---------------------------------------

// The BBS records uploads by appending to the DIR file, without a lock of its own.
TEST(ConcurrentWriters, LinesAppendedDuringARunAreKept) {
  constexpr int kRounds = 4;
  Tally total;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Uploads uploads({{"NODE1", "P", 8}}, 2000);
    std::vector<std::string> appended;
    std::atomic<bool> running = true;
    // The BBS records each upload as it comes: it opens the DIR file, appends the entry and closes
    // it, without taking Quillet's lock. (A writer that kept one descriptor open for the whole run
    // would go on writing into the file a commit replaced.)
    std::thread bbs([&] {
      for (int i = 1; running; ++i) {
        const std::string name = "AP" + std::to_string(100000 + i).substr(1) + ".ZIP";
        const std::string line = entryLine(name, 42, "12-13-26", "Appended while Quillet ran");
        const std::string bytes = line + "\r\n";
        const int fd =
            ::open(uploads.bbs.host("PCB/DIR1").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0 &&
            ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
          appended.push_back(line);
        }
        if (fd >= 0) {
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
      }
    });
    total += Uploads::runEnd(
        uploads.bbs.quillet(Node{"NODE1", "P", 8}.arguments(), Bbs::RunWith{kExitStatus, {}, {}}));
    running = false;
    bbs.join();
    SCOPED_TRACE(std::to_string(appended.size()) + " lines appended");
    total += uploads.check(appended);
  }
  expectNothingWentWrong(total);
}

// --- a run killed while it holds a lock
// ---------------------------------------------------------

struct LockedPath {
  std::string name;
  std::string path;  // the locked file or directory, below the drive
  int fillerEntries = 20;
  bool leftoverLog = false;  // a big work log, so that the merge into the home log takes a while
};

void PrintTo(const LockedPath& held, std::ostream* os) {
  *os << held.name;
}

class KilledHoldingALock : public ::testing::TestWithParam<LockedPath> {};

// Killed (kill -9) while it holds the lock, the run leaves no lock behind: the next run does not
// wait, and finishes the job.
TEST_P(KilledHoldingALock, TheNextRunDoesNotWait) {
  const LockedPath& held = GetParam();
  const Node node{"NODE1", "P", 12};
  const Uploads uploads({node}, held.fillerEntries);
  uploads.bbs.put("BBS/QUILLET.LOG", "an earlier run\r\n");
  if (held.leftoverLog) {
    std::string log;
    while (log.size() < (24u << 20)) {
      log += "C:\\NODE1\\NOTES.DOC skipped.  UNKNOWN archive type, left by a run killed before\r\n";
    }
    uploads.bbs.put("QUILLET/QUILLET.LOG", log);
  }
  const std::string path = uploads.bbs.host(held.path);
  {
    RunningProgram run(uploads.bbs.quilletStart(node.arguments(), Bbs::RunWith{}));
    ASSERT_TRUE(awaitLock(run, path, 120)) << "the run never held the lock on " << held.path;
    run.kill(SIGKILL);
    run.wait();
  }
  EXPECT_TRUE(lockIsFree(path)) << "the killed run's lock is still there";

  Bbs::RunWith noWait{{"QUILLET_EXIT_STATUS=1", "QUILLET_LOCK_WAIT=0"}, {}, {}};
  const testing::ProgramOutcome next = uploads.bbs.quillet(node.arguments(), noWait);
  EXPECT_EQ(next.status, 0) << next.out << next.err;
  EXPECT_EQ(next.out.find("Waiting for another Quillet run"), std::string::npos) << next.out;
  // The job is done: each archive described once, in its entry and in its FILE_ID.DIZ.
  // A run killed half way leaves half a log: the log is not counted here.
  expectNothingWentWrong(uploads.check({}, Uploads::Log::kLeftOut));
}

INSTANTIATE_TEST_SUITE_P(Locks, KilledHoldingALock,
                         ::testing::Values(LockedPath{"WorkDirectory", "QUILLET"},
                                           LockedPath{"DirFile", "PCB/DIR1", 60000},
                                           LockedPath{"HomeLog", "BBS/QUILLET.LOG", 20, true}),
                         [](const ::testing::TestParamInfo<LockedPath>& param) {
                           return param.param.name;
                         });

// --- nothing of one archive's work reaches another
// --------------------------------------------

// A run killed earlier left another archive's scratch files in the work directory: its
// FILE_ID.DIZ, DESC.SDI, the DIR description (TMP_ID.DIZ) and the listing (ARCINFO.LST). Not one
// of them may be taken for an archive of this run; P05.ZIP has neither description.
TEST(Isolation, AnotherArchivesScratchFilesAreNeverUsed) {
  const Node node{"NODE1", "P", 4};
  const Uploads uploads({node});
  makeArchive(archiveKind("ZIP"), uploads.bbs.host("NODE1/P05.ZIP"),
              {{"README.DOC", "read me\r\n", "1995-05-05 12:00:00"}});
  const std::string stale = "STALE.ZIP's description\r\n";
  for (const char* scratch : {"FILE_ID.DIZ", "DESC.SDI", "TMP_ID.DIZ", "NEW_ID.DIZ", "NEW.SDI"}) {
    uploads.bbs.put(std::string("QUILLET/") + scratch, stale);
  }
  uploads.bbs.put("QUILLET/ARCINFO.LST", "STALE.ZIP listing\r\n 99999 files\r\n");

  const auto outcome = uploads.bbs.quillet(node.arguments(), Bbs::RunWith{kExitStatus, {}, {}});
  Tally tally = Uploads::runEnd(outcome);
  tally += uploads.check({}, Uploads::Log::kLeftOut);  // P05.ZIP's line stands among the others
  expectNothingWentWrong(tally);
  EXPECT_NE(uploads.bbs.read("BBS/QUILLET.LOG")
                .find("No FILE_ID.DIZ or PCB description found for P05.ZIP"),
            std::string::npos);
  EXPECT_EQ(runTool({"unzip", "-p", uploads.bbs.host("NODE1/P05.ZIP"), "FILE_ID.DIZ"}, "/").status,
            11)
      << "P05.ZIP received a FILE_ID.DIZ";
  EXPECT_EQ(uploads.bbs.read("PCB/DIR1").find("STALE"), std::string::npos);
}

}  // namespace
}  // namespace quillet::e2e
