/*
 * Tests the replace-by-copy cycle on a temporary drive. Each test holds UPLOAD.DIR, reads the
 * original, writes the copy, and then commits or drops it. The checks cover the resulting file and
 * its .$$$ copy, the kept mode and owner, appends made without the lock, a file that may not be
 * written, and one holder at a time.
 */
#include "platform/HostReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/DosError.h"
#include "platform/testing/TempDrive.h"
#include "platform/testing/TextAndErrors.h"

namespace quillet {
namespace {

using namespace std::chrono_literals;
using testing::TempDrive;

std::string readAll(DosFile& file) {
  std::string bytes;
  char block[7];  // small, so that reads come in pieces
  // Reads until read gives 0, which HeldOriginal does once its held length is reached.
  for (std::size_t got; (got = file.read(block)) > 0;) {
    bytes.append(block, got);
  }
  return bytes;
}

// Reads the file through the replacement and writes `text` after it into the copy.
std::unique_ptr<FileReplacement> appendThrough(TempDrive& drive, const std::string& text,
                                               std::chrono::milliseconds wait = 1s) {
  // `wait` bounds how long the lock is polled for before an access error.
  auto replacement = drive.fs().openForReplacement("C:\\PCB\\UPLOAD.DIR", wait);
  const std::string old = readAll(replacement->original());
  // Returned uncommitted: the caller either commits or drops it, and dropping removes the copy.
  replacement->createCopy().write(old + text);
  return replacement;
}

TEST(HostReplacement, TheCopyTakesThePlaceOfTheFileOrOfTheFileALinkNames) {
  for (const bool linked : {false, true}) {
    TempDrive drive;
    // The real listing, reached directly or through a link in another folder.
    const std::string real = drive.put(linked ? "LISTS/MAIN.LST" : "PCB/UPLOAD.DIR", "old\r\n");
    if (linked) {
      drive.makeDirectory("PCB");
      std::filesystem::create_symlink(real, drive.host("PCB/UPLOAD.DIR"));
    }
    ::chmod(real.c_str(), 0640);
    const bool givenAway = ::chown(real.c_str(), 1234, 5678) == 0;  // only root may
    auto replacement = appendThrough(drive, "new\r\n");
    ASSERT_TRUE(replacement->commit());
    // After a commit, reset only lets go of the lock; the copy is already renamed into place.
    replacement.reset();

    EXPECT_EQ(drive.read("PCB/UPLOAD.DIR"), "old\r\nnew\r\n") << linked;
    // The link stays a link: the rename replaced the file it points to.
    EXPECT_EQ(std::filesystem::is_symlink(drive.host("PCB/UPLOAD.DIR")), linked);
    EXPECT_FALSE(drive.exists("PCB/UPLOAD.DIR.$$$")) << linked;
    EXPECT_FALSE(drive.exists("LISTS/MAIN.LST.$$$")) << linked;
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The copy took the original's mode 0640 in place of its own 0600.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << linked;
    // Owner and group are checked only where chown worked, that is when the tests run as root.
    if (givenAway) {
      EXPECT_EQ(info.st_uid, 1234u);
      EXPECT_EQ(info.st_gid, 5678u);
    }
  }
}

TEST(HostReplacement, WithoutACommitTheFileStaysAndTheCopyGoes) {
  TempDrive drive;
  drive.put("PCB/UPLOAD.DIR", "old\r\n");
  // A stale copy: createCopy removes it, and dropping the replacement removes the new one.
  drive.put("PCB/UPLOAD.DIR.$$$", "left by a run that was cut off");
  appendThrough(drive, "new\r\n").reset();
  EXPECT_EQ(drive.read("PCB/UPLOAD.DIR"), "old\r\n");
  EXPECT_FALSE(drive.exists("PCB/UPLOAD.DIR.$$$"));
}

TEST(HostReplacement, AFileThatMayNotBeWrittenIsNotHeld) {
  TempDrive drive;
  const std::string dir = drive.put("PCB/UPLOAD.DIR", "old\r\n");
  ::chmod(dir.c_str(), 0444);  // locked by the sysop; root included
  EXPECT_EQ(testing::dosErrorOf([&] { appendThrough(drive, "new\r\n"); }),
            dos_error::kPathFileAccessError);
  // The error comes before any copy is made.
  EXPECT_EQ(drive.read("PCB/UPLOAD.DIR"), "old\r\n");
  EXPECT_FALSE(drive.exists("PCB/UPLOAD.DIR.$$$"));
  // A missing file fails in linkTarget, before any lock is tried.
  EXPECT_EQ(testing::dosErrorOf([&] { drive.fs().openForReplacement("C:\\PCB\\NONE.DIR", 1s); }),
            dos_error::kFileNotFound);
}

TEST(HostReplacement, AppendsMadeMeanwhileAreKeptAnyOtherChangeIsReadAgain) {
  struct Case {
    const char* what;
    std::function<void(TempDrive&)> change;
    bool committed;
    std::string after;
  };
  // Only growth of the same file is kept; a file put in its place or a shorter one makes commit
  // return false and leaves the file as the change made it.
  const Case cases[] = {
      {"the BBS appends an upload without taking the lock",
       [](TempDrive& drive) {
         std::ofstream(drive.host("PCB/UPLOAD.DIR"), std::ios::app | std::ios::binary) << "BBS\r\n";
       },
       true, "old\r\nnew\r\nBBS\r\n"},
      {"another program puts a new file in its place",
       [](TempDrive& drive) {
         drive.put("PCB/OTHER.DIR", "other\r\n");
         std::filesystem::rename(drive.host("PCB/OTHER.DIR"), drive.host("PCB/UPLOAD.DIR"));
       },
       false, "other\r\n"},
      {"an editor writes it shorter",
       [](TempDrive& drive) { drive.put("PCB/UPLOAD.DIR", "o\r\n"); }, false, "o\r\n"},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    drive.put("PCB/UPLOAD.DIR", "old\r\n");
    auto replacement = appendThrough(drive, "new\r\n");
    c.change(drive);
    EXPECT_EQ(replacement->commit(), c.committed) << c.what;
    replacement.reset();
    EXPECT_EQ(drive.read("PCB/UPLOAD.DIR"), c.after) << c.what;
    EXPECT_FALSE(drive.exists("PCB/UPLOAD.DIR.$$$")) << c.what;
  }
}

// The BBS may append while the file is still being read: what it appended is left to the commit,
// which puts it after the new content once, whole.
TEST(HostReplacement, TheOriginalEndsWhereItEndedWhenItWasHeld) {
  TempDrive drive;
  drive.put("PCB/UPLOAD.DIR", "A.ZIP  1\r\nB.ZIP  2\r\n");
  auto replacement = drive.fs().openForReplacement("C:\\PCB\\UPLOAD.DIR", 1s);
  DosFile& original = replacement->original();
  char start[7];
  // The first 7 bytes, "A.ZIP" and two spaces, are read before the BBS appends.
  ASSERT_EQ(original.read(start), sizeof start);
  std::ofstream(drive.host("PCB/UPLOAD.DIR"), std::ios::app | std::ios::binary) << "BBS.ZIP  3\r\n";
  const std::string old = std::string(start, sizeof start) + readAll(original);
  replacement->createCopy().write(old + "NEW.ZIP  4\r\n");
  ASSERT_TRUE(replacement->commit());
  replacement.reset();
  // The original stopped at its held length of 20 bytes, so BBS.ZIP comes once, after NEW.ZIP,
  // carried over by the commit.
  EXPECT_EQ(drive.read("PCB/UPLOAD.DIR"), "A.ZIP  1\r\nB.ZIP  2\r\nNEW.ZIP  4\r\nBBS.ZIP  3\r\n");
}

TEST(HostReplacement, OneHolderAtATimeAndTheNextHoldsTheNewFile) {
  TempDrive drive;
  drive.put("PCB/UPLOAD.DIR", "old\r\n");
  auto first = appendThrough(drive, "first\r\n");
  // While the first holds it, a short wait ends in an access error.
  EXPECT_EQ(testing::dosErrorOf([&] { appendThrough(drive, "second\r\n", 50ms); }),
            dos_error::kPathFileAccessError);
  // A longer one outlasts the first, whose commit puts a new file in place: the second must read
  // and replace that one.
  std::thread committer([&first] {
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(first->commit());
    first.reset();
  });
  // It polls every 20 ms; once the lock comes, stillNamed sees the first's copy in the file's
  // place and holdForReplacement starts over on that file.
  auto second = appendThrough(drive, "second\r\n", 10s);
  committer.join();
  ASSERT_TRUE(second->commit());
  second.reset();
  // Both appends survive, in commit order.
  EXPECT_EQ(drive.read("PCB/UPLOAD.DIR"), "old\r\nfirst\r\nsecond\r\n");
}

}  // namespace
}  // namespace quillet
