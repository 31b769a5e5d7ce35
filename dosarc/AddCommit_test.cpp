// How an add puts the new archive in place, for every kind: the archive keeps its date to the
// nanosecond (also one DOS cannot hold) and its permissions, and the copies of killed adds are
// cleared away by the next add in their folder, or the next server's first command there, while
// live ones stay.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "FolderSweep.h"
#include "ReplacementFile.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

struct KindSample {
  std::string archiver;  // as in the add command line
  std::string extractor;
  std::string sample;  // below the sample folder; empty: a ZIP archive made by zip
};

const std::vector<KindSample> kKinds = {
    {"ARC", "ARC", "unarc-rs/arc/store.arc"},
    {"PAK", "PAK", "unarc-rs/pak/license.pak"},
    {"ARJ", "ARJ", "unarc-rs/arj/stored.arj"},
    {"LHA", "LHA", "lhasa/lha213/lh5.lzh"},
    {"SQZ", "SQZ", "unarc-rs/sqz/store.sqz"},
    {"ZOO", "ZOO", "unarc-rs/zoo/default.zoo"},
    {"PKZIP", "PKUNZIP", ""},
};

std::string verb(const std::string& archiver, char letter) {
  return archiver.starts_with("PK") ? std::string("-") + letter : std::string(1, letter);
}

struct ExactDate {
  std::string what;
  int year, month, day, hour, minute, second;
  long nanoseconds;
};

fs::file_time_type setExactDate(const fs::path& path, const ExactDate& date) {
  setLocalTime(path, date.year, date.month, date.day, date.hour, date.minute, date.second);
  const fs::file_time_type time =
      fs::last_write_time(path) + std::chrono::nanoseconds(date.nanoseconds);
  fs::last_write_time(path, time);
  return time;
}

bool isCopyOfAnAdd(const std::string& entry) {
  return entry.starts_with(".dosarc-");
}

TEST(AddCommit, EveryKindKeepsTheArchivesDateAndPermissions) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "A description\r\n", 1996, 6, 6);
  writeHostFile(scratch.root() / "new" / "README", "read me\r\n");
  const std::vector<ExactDate> dates = {
      {"before 1980", 1975, 5, 5, 10, 0, 1, 500000000},
      {"after 2107", 2110, 3, 3, 23, 59, 59, 250000000},
      {"DOS range, odd second", 1994, 3, 14, 15, 9, 27, 999999999},
  };
  for (const KindSample& kind : kKinds) {
    for (const ExactDate& date : dates) {
      SCOPED_TRACE(kind.archiver + " " + date.what);
      const fs::path archive = scratch.root() / ("UPLOAD." + kind.extractor.substr(0, 3));
      fs::remove(archive);
      if (kind.sample.empty()) {
        ASSERT_EQ(runTool({"zip", "-q", archive.string(), "README"}, scratch.root() / "new").status,
                  0);
      } else {
        fs::copy_file(samplesFolder() / kind.sample, archive);
      }
      fs::permissions(archive, fs::perms(0604));
      const fs::file_time_type time = setExactDate(archive, date);

      const ProgramOutcome add =
          runDosarc({kind.archiver, verb(kind.archiver, 'A'), archive.string(), added.string()},
                    scratch.work());
      ASSERT_EQ(add.status, 0) << add.err;
      EXPECT_EQ(fs::last_write_time(archive), time);
      EXPECT_EQ(fs::status(archive).permissions(), fs::perms(0604));
      const ProgramOutcome extract =
          runDosarc({kind.extractor, verb(kind.extractor, 'E'), archive.string(), "FILE_ID.DIZ"},
                    scratch.work());
      ASSERT_EQ(extract.status, 0) << extract.err;
      EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "A description\r\n");
      fs::remove(scratch.work() / "FILE_ID.DIZ");
    }
  }
  for (const std::string& entry : scratch.tree()) {
    EXPECT_FALSE(isCopyOfAnAdd(entry)) << entry;
  }
}

// A writer that dies of SIGKILL with its copy written half: the kernel drops its lock, and the
// copy stays.
void killWhileWriting(const fs::path& archive) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    try {
      ReplacementFile copy(archive);
      copy.append("half an archive");
      ::raise(SIGKILL);
    } catch (...) {
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

std::vector<std::string> copiesIn(const Scratch& scratch) {
  std::vector<std::string> copies = scratch.tree();
  std::erase_if(copies, [](const std::string& entry) { return !isCopyOfAnAdd(entry); });
  return copies;
}

TEST(AddCommit, TheNextAddClearsTheCopyOfAKilledAddAndNoLiveOne) {
  const Scratch scratch;
  writeHostFile(scratch.root() / "README", "read me\r\n");
  const fs::path archive = scratch.root() / "UP.ZIP";
  ASSERT_EQ(runTool({"zip", "-q", archive.string(), "README"}, scratch.root()).status, 0);
  const std::string before = readHostFile(archive);
  // Not a copy's name, though close to one.
  writeHostFile(scratch.root() / ".dosarc-notes", "kept");
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "x\r\n", 1996, 6, 6);
  std::vector<std::string> live = {".dosarc-notes"};
  {
    const ReplacementFile writing(archive);
    live.push_back(writing.path().filename().string());
    std::sort(live.begin(), live.end());
    killWhileWriting(archive);
    ASSERT_EQ(copiesIn(scratch).size(), 3u);
    EXPECT_EQ(readHostFile(archive), before);

    const ProgramOutcome run =
        runDosarc({"PKZIP", "-A", archive.string(), added.string()}, scratch.work());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(copiesIn(scratch), live);
  }
  EXPECT_EQ(copiesIn(scratch), std::vector<std::string>{".dosarc-notes"});
}

// The names of the copies in one folder, sorted.
std::vector<std::string> copiesInFolder(const fs::path& folder) {
  std::vector<std::string> copies;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (isCopyOfAnAdd(entry.path().filename().string())) {
      copies.push_back(entry.path().filename().string());
    }
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

// A server's first command in a folder clears it, whatever the command does and however it names
// the archive; later commands there read the folder no more, so what a kill leaves meanwhile
// waits for the next server or the next add.
TEST(AddCommit, AServerClearsEachFolderAtItsFirstCommandThere) {
  const Scratch scratch;
  const fs::path upload = scratch.root() / "upload";
  const fs::path other = scratch.root() / "other";
  fs::create_directories(upload);
  fs::create_directories(other);
  writeHostFile(upload / "UP.ZIP", "an archive");
  writeHostFile(other / "OTHER.ZIP", "another");
  const ReplacementFile live(upload / "UP.ZIP");
  const std::string liveName = live.path().filename().string();
  killWhileWriting(upload / "UP.ZIP");
  killWhileWriting(other / "OTHER.ZIP");
  ASSERT_EQ(copiesInFolder(upload).size(), 2u);

  FolderSweep sweep;
  // Names no archive: nothing is cleared.
  const std::vector<std::string> unknown = {"NOSUCH", "-V", (upload / "UP.ZIP").string()};
  sweep.clearFolderOf(scratch.work(), unknown);
  EXPECT_EQ(copiesInFolder(upload).size(), 2u);

  const std::vector<std::string> list = {"PKUNZIP", "-V", (upload / "UP.ZIP").string()};
  sweep.clearFolderOf(scratch.work(), list);
  EXPECT_EQ(copiesInFolder(upload), std::vector<std::string>{liveName});
  EXPECT_EQ(copiesInFolder(other).size(), 1u);

  killWhileWriting(upload / "UP.ZIP");
  sweep.clearFolderOf(scratch.work(), list);
  EXPECT_EQ(copiesInFolder(upload).size(), 2u);

  // A path relative to the command's directory names the folder it leads to.
  const std::vector<std::string> extract = {"PKUNZIP", "-E", "../other/OTHER.ZIP", "FILE_ID.DIZ"};
  sweep.clearFolderOf(scratch.root() / "upload", extract);
  EXPECT_TRUE(copiesInFolder(other).empty());

  FolderSweep nextServer;
  nextServer.clearFolderOf(scratch.work(), list);
  EXPECT_EQ(copiesInFolder(upload), std::vector<std::string>{liveName});
}

}  // namespace
}  // namespace dosarc
