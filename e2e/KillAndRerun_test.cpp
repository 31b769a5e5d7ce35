// A run killed at any moment (kill -9 of the program and the archivers it started), then the same
// command again: the DIR file is whole after the kill (as it was, or as a commit left it), every
// archive is whole and keeps its date, the run log claims nothing the kill lost, and the rerun
// finishes the job without doing anything twice.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>

#include "e2e/ArchiveKinds.h"
#include "e2e/Bbs.h"
#include "e2e/DirListing.h"
#include "e2e/FileTimes.h"
#include "e2e/MemberListing.h"

namespace quillet::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kUploads = 6;
// Spread over the undisturbed run's time and beyond it, as killed runs go slower.
constexpr int kKillPoints = 10;
constexpr double kLastKill = 1.3;

std::string nameOf(int i) {
  return "UP" + std::to_string(10 + i) + ".ZIP";
}
std::string timeOf(int i) {
  return "1996-03-" + std::to_string(10 + i) + " 10:20:30";
}
// Even uploads bring a FILE_ID.DIZ (their entry is written); odd ones are described in the DIR
// file (the description goes into the archive, and the entry line shows its new size).
bool bringsDiz(int i) {
  return i % 2 == 0;
}

// The BBS before the run: the uploads, and a DIR file with a heading, the entries of the odd
// uploads and a Ctrl-Z that ends it.
void layOut(const Bbs& bbs) {
  const ArchiveKind& zip = archiveKind("ZIP");
  DirListing dir;
  dir.addHeading("Uploads");
  for (int i = 0; i < kUploads; ++i) {
    std::vector<Member> members = {
        {"PROGRAM.EXE", "MZ program " + std::to_string(i), "1996-03-01 08:00:00"}};
    if (bringsDiz(i)) {
      members.push_back({"FILE_ID.DIZ", "Upload " + std::to_string(i) + " from its author\r\n",
                         "1996-03-01 08:00:00"});
    } else {
      dir.addEntry(nameOf(i),
                   entryLines(nameOf(i), 100, "03-01-96",
                              {"Upload " + std::to_string(i) + " from the sysop", "second line"}));
    }
    const std::string host = bbs.host("UPLOAD/" + nameOf(i));
    makeArchive(zip, host, members);
    setFileTime(host, timeOf(i));
  }
  bbs.put("PCB/DIR1", dir.text() + "\x1a");
}

testing::ProgramStart quilletStart(const Bbs& bbs) {
  testing::ProgramStart start;
  start.program = bbs.host("BBS/QUILLET.EXE");
  start.arguments = {"QUILLET.EXE", "C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"};
  start.environment = testing::toolEnvironment();
  start.environment.push_back("QUILLET_DRIVES=C=" + bbs.host());
  start.directory = bbs.host("BBS");
  return start;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The DIR file with the size column of these archives' entry lines left out: a kill between the
// add of a FILE_ID.DIZ and the commit of the new size loses the size, and the rerun finds both
// descriptions there and does nothing.
std::string withoutSizes(const std::string& dir, const std::vector<std::string>& names) {
  std::string out;
  for (std::string line : linesOf(dir)) {
    for (const std::string& name : names) {
      if (line.starts_with(name + " ") && line.size() > 21) {
        line = name + line.substr(21);
      }
    }
    out += line + "\n";
  }
  return out;
}

// The archive's FILE_ID.DIZ; empty when it holds none.
std::string dizOf(const std::string& host) {
  const ArchiveKind& zip = archiveKind("ZIP");
  for (const ListedMember& member : listMembers(zip, host)) {
    if (member.name == "FILE_ID.DIZ") {
      return memberBytes(zip, host, member.name);
    }
  }
  return {};
}

struct Result {
  std::string dir;
  std::map<std::string, std::string> diz;  // per archive, its FILE_ID.DIZ
};

Result resultOf(const Bbs& bbs) {
  Result result{bbs.read("PCB/DIR1"), {}};
  for (int i = 0; i < kUploads; ++i) {
    const std::string host = bbs.host("UPLOAD/" + nameOf(i));
    result.diz[nameOf(i)] = dizOf(host);
  }
  return result;
}

// The archive is whole, keeps its date, and holds either no FILE_ID.DIZ or the final one.
void expectArchivesWhole(const Bbs& bbs, const Result& finished, bool finalOnly) {
  const ArchiveKind& zip = archiveKind("ZIP");
  for (int i = 0; i < kUploads; ++i) {
    const std::string host = bbs.host("UPLOAD/" + nameOf(i));
    EXPECT_TRUE(passesIntegrityTest(zip, host)) << nameOf(i);
    EXPECT_EQ(fileTime(host), timeOf(i)) << nameOf(i);
    const std::string diz = dizOf(host);
    if (finalOnly || !diz.empty()) {
      EXPECT_EQ(diz, finished.diz.at(nameOf(i))) << nameOf(i);
    }
  }
}

TEST(KillAndRerun, AKilledRunLeavesEverythingWholeAndTheRerunFinishesTheJob) {
  // The run undisturbed: what every rerun must come to, and how long it takes.
  const Bbs reference;
  layOut(reference);
  const auto started = Clock::now();
  ASSERT_EQ(testing::runProgram(quilletStart(reference)).status, 0);
  const auto runTime =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  const Result finished = resultOf(reference);
  ASSERT_NE(finished.dir.find(nameOf(0)), std::string::npos);

  for (int point = 0; point <= kKillPoints; ++point) {
    const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(
        runTime * (kLastKill * point / kKillPoints));
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " microseconds");
    const Bbs bbs;
    layOut(bbs);
    const std::string before = bbs.read("PCB/DIR1");
    testing::runProgramKilledAfter(quilletStart(bbs), delay);

    // Whole: as before the run or as its commit left it, less sizes a kill may lose.
    const std::string afterKill = bbs.read("PCB/DIR1");
    std::vector<std::string> gotDiz;
    for (int i = 0; i < kUploads; ++i) {
      if (!bringsDiz(i) && !dizOf(bbs.host("UPLOAD/" + nameOf(i))).empty()) {
        gotDiz.push_back(nameOf(i));
      }
    }
    EXPECT_TRUE(afterKill == before ||
                withoutSizes(afterKill, gotDiz) == withoutSizes(finished.dir, gotDiz))
        << afterKill;
    expectArchivesWhole(bbs, finished, false);
    // The run log claims only entries the DIR file holds.
    for (const std::string& line : linesOf(bbs.read("QUILLET/QUILLET.LOG"))) {
      const std::string claim = "FILE_ID.DIZ added to directory listing for file ";
      if (line.starts_with(claim)) {
        const std::string name = line.substr(claim.size(), line.size() - claim.size() - 1);
        EXPECT_NE(afterKill.find(name + " "), std::string::npos) << line;
      }
    }

    ASSERT_EQ(testing::runProgram(quilletStart(bbs)).status, 0);
    const Result rerun = resultOf(bbs);
    EXPECT_EQ(withoutSizes(rerun.dir, gotDiz), withoutSizes(finished.dir, gotDiz));
    expectArchivesWhole(bbs, finished, true);
    EXPECT_FALSE(bbs.exists("PCB/DIR1.$$$"));
  }
}

}  // namespace
}  // namespace quillet::e2e
