#include "platform/HostFileSystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/DosError.h"
#include "platform/testing/TempDrive.h"
#include "platform/testing/TextAndErrors.h"

namespace quillet {
namespace {

using testing::TempDrive;

TEST(HostFileSystem, FindAppliesWildcardsAndAttributeMasks) {
  TempDrive drive;
  drive.put("UPLOAD/test.zip", "x");
  drive.put("UPLOAD/HID.ARJ", "x");
  drive.put("UPLOAD/README", "x");
  drive.put("UPLOAD/Long file name.zip", "x");  // not an 8.3 name: invisible
  drive.put("UPLOAD/toolongname.zip", "x");
  drive.makeDirectory("UPLOAD/NEW");
  auto& fs = drive.fs();

  EXPECT_EQ(fs.find("C:\\UPLOAD\\*.*", attr::kAnyFile),
            (std::vector<std::string>{"HID.ARJ", "README", "TEST.ZIP"}));
  EXPECT_EQ(fs.find("C:\\UPLOAD\\*.*", attr::kDirectory),
            (std::vector<std::string>{"HID.ARJ", "NEW", "README", "TEST.ZIP"}));
  EXPECT_EQ(fs.find("c:\\upload\\*.zip", attr::kAnyFile), (std::vector<std::string>{"TEST.ZIP"}));
  // A directory is found with mask 16 only; a file with either mask.
  EXPECT_EQ(fs.find("C:\\UPLOAD", attr::kDirectory).size(), 1u);
  EXPECT_TRUE(fs.find("C:\\UPLOAD", attr::kAnyFile).empty());
  EXPECT_EQ(fs.find("C:\\UPLOAD\\TEST.ZIP", attr::kDirectory).size(), 1u);
  // Missing directories and bad names match nothing and raise nothing.
  EXPECT_TRUE(fs.find("C:\\MISSING\\*.*", attr::kAnyFile).empty());
  EXPECT_TRUE(fs.find("Q:\\*.*", attr::kAnyFile).empty());
  EXPECT_TRUE(fs.find("C:\\UPLOAD\\NEW\\*.*", attr::kAnyFile).empty());
}

// What wildcards leave out for want of a DOS name is named on the host, so that it can be
// renamed; directories are no files, and the pattern still chooses.
TEST(HostFileSystem, NamesTheFilesWildcardsLeaveOut) {
  TempDrive drive;
  drive.put("UPLOAD/GAME.ZIP", "x");
  drive.put("UPLOAD/Long file name.zip", "x");
  drive.put("UPLOAD/toolongname.zip", "x");
  drive.put("UPLOAD/Caf\xc3\xa9 menu.arj", "x");
  drive.put("UPLOAD/CAF\xc3\xa9.ARJ", "x");  // high bytes make no bad DOS name
  drive.makeDirectory("UPLOAD/Long folder");
  auto& fs = drive.fs();
  EXPECT_EQ(fs.filesWithoutDosName("C:\\UPLOAD\\*.*"),
            (std::vector<std::string>{drive.host("UPLOAD/Caf\xc3\xa9 menu.arj"),
                                      drive.host("UPLOAD/Long file name.zip"),
                                      drive.host("UPLOAD/toolongname.zip")}));
  EXPECT_EQ(fs.filesWithoutDosName("C:\\UPLOAD\\*.ARJ"),
            std::vector<std::string>{drive.host("UPLOAD/Caf\xc3\xa9 menu.arj")});
  EXPECT_TRUE(fs.filesWithoutDosName("C:\\MISSING\\*.*").empty());
}

TEST(HostFileSystem, ResolvesComponentsWithoutRegardToCaseExactMatchFirst) {
  TempDrive drive;
  drive.put("Pcb/Main/dir1", "lower");
  drive.put("Pcb/Main/DIR1", "upper");
  auto& fs = drive.fs();
  EXPECT_EQ(fs.hostPath("C:\\PCB\\MAIN\\DIR1"), drive.host("Pcb/Main/DIR1"));
  EXPECT_EQ(fs.hostPath("C:\\pcb\\main\\dir1"), drive.host("Pcb/Main/dir1"));
  // A name that does not exist yet is created as written.
  auto file = fs.open("C:\\PCB\\MAIN\\NEW.DIR", OpenMode::kOutput);
  file->write("x");
  file->close();
  EXPECT_TRUE(drive.exists("Pcb/Main/NEW.DIR"));
}

// Names are looked up in a listing kept from an earlier read of the folder; what changed on the
// host since (by another program, outside this file system) must show all the same.
TEST(HostFileSystem, NamesFollowTheHostAfterTheFolderWasRead) {
  TempDrive drive;
  drive.put("UPLOAD/game.zip", "x");
  drive.put("UPLOAD/tool.arj", "x");
  auto& fs = drive.fs();
  ASSERT_EQ(fs.find("C:\\UPLOAD\\*.*", attr::kAnyFile),
            (std::vector<std::string>{"GAME.ZIP", "TOOL.ARJ"}));
  ASSERT_EQ(fs.hostPath("C:\\UPLOAD\\GAME.ZIP"), drive.host("UPLOAD/game.zip"));

  drive.put("UPLOAD/new.lzh", "x");                        // arrived after the listing
  std::filesystem::remove(drive.host("UPLOAD/game.zip"));  // gone, and back in another case
  drive.put("UPLOAD/Game.Zip", "y");
  std::filesystem::remove(drive.host("UPLOAD/tool.arj"));  // gone for good
  drive.makeDirectory("UPLOAD/ADIR");

  EXPECT_EQ(fs.hostPath("C:\\UPLOAD\\NEW.LZH"), drive.host("UPLOAD/new.lzh"));
  EXPECT_EQ(fs.hostPath("C:\\UPLOAD\\GAME.ZIP"), drive.host("UPLOAD/Game.Zip"));
  EXPECT_EQ(fs.find("C:\\UPLOAD\\new.lzh", attr::kAnyFile), std::vector<std::string>{"NEW.LZH"});
  EXPECT_TRUE(fs.find("C:\\UPLOAD\\TOOL.ARJ", attr::kAnyFile).empty());
  EXPECT_TRUE(fs.find("C:\\UPLOAD\\ADIR", attr::kAnyFile).empty());
  EXPECT_EQ(fs.find("C:\\UPLOAD\\ADIR", attr::kDirectory), std::vector<std::string>{"ADIR"});
  EXPECT_EQ(fs.find("C:\\UPLOAD\\*.*", attr::kAnyFile),
            (std::vector<std::string>{"GAME.ZIP", "NEW.LZH"}));
}

// The way back, for telling the operator how to write a host path as a DOS path.
TEST(HostFileSystem, GivesTheDosPathOfAHostPath) {
  TempDrive drive(true);
  auto& fs = drive.fs();
  EXPECT_EQ(fs.dosPathOf(drive.host("Upload/*.*")), "C:\\UPLOAD\\*.*");
  EXPECT_EQ(fs.dosPathOf(drive.host()), "C:\\");
  EXPECT_EQ(fs.dosPathOf(drive.host("QUILLET", 'D')), "D:\\QUILLET");
  EXPECT_EQ(fs.dosPathOf("/nowhere/near/the/drives"), std::nullopt);
  EXPECT_EQ(fs.dosPathOf("UPLOAD/*.*"), std::nullopt);
}

TEST(HostFileSystem, DotDotNeverLeavesTheDrive) {
  TempDrive drive;
  drive.put("A/FILE.TXT", "x");
  auto& fs = drive.fs();
  EXPECT_EQ(fs.hostPath("C:\\..\\..\\.."), drive.host());
  EXPECT_EQ(fs.hostPath("C:\\A\\..\\..\\A\\.\\FILE.TXT"), drive.host("A/FILE.TXT"));
  fs.changeDirectory("C:\\A");
  fs.changeDirectory("..");
  fs.changeDirectory("..");
  EXPECT_EQ(fs.currentDirectory(), "");
  EXPECT_EQ(testing::dosErrorOf([&] { fs.open("C:\\..\\etc/passwd", OpenMode::kInput); }),
            dos_error::kBadFileName);
}

TEST(HostFileSystem, KeepsACurrentDirectoryPerDrive) {
  TempDrive drive(true);
  drive.makeDirectory("BBS/MAIN");
  drive.makeDirectory("WORK", 'D');
  auto& fs = drive.fs();
  EXPECT_EQ(fs.currentDrive(), 'C');
  fs.changeDirectory("C:\\bbs\\main");
  fs.changeDirectory("D:\\WORK");  // another drive's directory: the current drive stays
  EXPECT_EQ(fs.currentDrive(), 'C');
  EXPECT_EQ(fs.currentDirectory(), "BBS\\MAIN");
  fs.selectDrive('d');
  EXPECT_EQ(fs.currentDrive(), 'D');
  EXPECT_EQ(fs.currentDirectory(), "WORK");
  fs.selectDrive('Q');  // not mapped: nothing changes
  EXPECT_EQ(fs.currentDrive(), 'D');
  EXPECT_EQ(fs.currentDirectory('C'), "BBS\\MAIN");
  // Relative names follow the current directory of their drive.
  fs.open("C:X.TXT", OpenMode::kOutput)->close();
  EXPECT_TRUE(drive.exists("BBS/MAIN/X.TXT"));
}

TEST(HostFileSystem, StartsInTheDriveHoldingTheHostDirectory) {
  TempDrive drive;
  drive.makeDirectory("BBS/Nodes");
  HostFileSystem inside(DriveMap::parse("C=" + drive.host()), drive.host("BBS/Nodes"));
  EXPECT_EQ(inside.currentDrive(), 'C');
  EXPECT_EQ(inside.currentDirectory(), "BBS\\NODES");
  HostFileSystem outside(DriveMap::parse("C=" + drive.host("BBS")), "/");
  EXPECT_EQ(outside.currentDirectory(), "");
}

TEST(HostFileSystem, FileOperationsRaiseTheUsersErrorNumbers) {
  TempDrive drive;
  drive.put("A.TXT", "a");
  drive.put("B.TXT", "b");
  drive.makeDirectory("DIR");
  auto& fs = drive.fs();
  EXPECT_EQ(testing::dosErrorOf([&] { fs.open("C:\\MISSING.TXT", OpenMode::kInput); }),
            dos_error::kFileNotFound);
  EXPECT_EQ(testing::dosErrorOf([&] { fs.open("C:\\NODIR\\X.TXT", OpenMode::kOutput); }),
            dos_error::kPathNotFound);
  EXPECT_EQ(testing::dosErrorOf([&] { fs.remove("C:\\MISSING.TXT"); }), dos_error::kFileNotFound);
  EXPECT_EQ(testing::dosErrorOf([&] { fs.rename("C:\\A.TXT", "C:\\B.TXT"); }),
            dos_error::kFileAlreadyExists);
  EXPECT_EQ(testing::dosErrorOf([&] { fs.rename("C:\\MISSING.TXT", "C:\\C.TXT"); }),
            dos_error::kFileNotFound);
  EXPECT_EQ(testing::dosErrorOf([&] { fs.open("C:\\DIR", OpenMode::kInput); }),
            dos_error::kPathFileAccessError);
  EXPECT_EQ(testing::dosErrorOf([&] { fs.makeDirectory("C:\\DIR"); }),
            dos_error::kPathFileAccessError);
  EXPECT_EQ(testing::dosErrorOf([&] { fs.removeDirectory("C:\\NODIR"); }),
            dos_error::kPathNotFound);
  EXPECT_EQ(testing::dosErrorOf([&] { fs.changeDirectory("C:\\A.TXT"); }),
            dos_error::kPathNotFound);
  drive.put("DIR/KEEP", "x");
  EXPECT_EQ(testing::dosErrorOf([&] { fs.removeDirectory("C:\\DIR"); }),
            dos_error::kPathFileAccessError);
}

TEST(HostFileSystem, RenamesAcrossDrivesAreRefused) {
  TempDrive drive(true);
  drive.put("A.TXT", "a");
  EXPECT_EQ(testing::dosErrorOf([&] { drive.fs().rename("C:\\A.TXT", "D:\\A.TXT"); }),
            dos_error::kRenameAcrossDisks);
}

TEST(HostFileSystem, ReadsWritesAppendsAndMeasures) {
  TempDrive drive;
  auto& fs = drive.fs();
  auto out = fs.open("C:\\LOG.TXT", OpenMode::kOutput);
  out->write("one\r\n");
  out->close();
  auto append = fs.open("C:\\LOG.TXT", OpenMode::kAppend);
  append->write("two\r\n");
  EXPECT_EQ(append->length(), 10u);
  append->close();
  auto in = fs.open("c:\\log.txt", OpenMode::kInput);
  std::string buffer(64, '\0');
  EXPECT_EQ(in->read(buffer), 10u);
  EXPECT_EQ(buffer.substr(0, 10), "one\r\ntwo\r\n");
  EXPECT_EQ(in->read(buffer), 0u);
}

TEST(HostFileSystem, StampsRoundTripWithTwoSecondResolution) {
  TempDrive drive;
  drive.put("A.ZIP", "x");
  auto& fs = drive.fs();
  // 23 July 1993 14:05:08; 31 December 2025 23:59:58 (top bit of the time set); 1 January 1980.
  for (const DosStamp stamp : {DosStamp{6903, 28836},
                               DosStamp{static_cast<std::uint16_t>(45 << 9 | 12 << 5 | 31),
                                        static_cast<std::uint16_t>(23 << 11 | 59 << 5 | 29)},
                               DosStamp{33, 0}}) {
    fs.setFileStamp("C:\\A.ZIP", stamp);
    EXPECT_EQ(fs.fileStamp("C:\\A.ZIP"), stamp);
  }
}

// Exact times, also of years DOS cannot stamp, whose stamp keeps month and day with the year at
// the nearer end.
TEST(HostFileSystem, ExactTimesRoundTripInAnyYear) {
  TempDrive drive;
  drive.put("A.ZIP", "x");
  auto& fs = drive.fs();
  struct Case {
    LocalTime date;
    DosStamp stamp;
  };
  for (const Case c : {Case{{1975, 5, 5, 10, 0, 1}, DosStamp{5 << 5 | 5, 10 << 11}},
                       Case{{2110, 3, 3, 12, 0, 0}, DosStamp{127 << 9 | 3 << 5 | 3, 12 << 11}}}) {
    const HostTime time = testing::hostTimeOf(c.date, 123456789);
    fs.setFileTime("C:\\A.ZIP", time);
    EXPECT_EQ(fs.fileTime("C:\\A.ZIP"), time);
    EXPECT_EQ(fs.fileStamp("C:\\A.ZIP"), c.stamp);
  }
  EXPECT_THROW(fs.setFileTime("C:\\MISSING.ZIP", HostTime{}), DosError);
  EXPECT_THROW(fs.fileTime("C:\\MISSING.ZIP"), DosError);
}

// One holder at a time, across processes; a holder that dies without letting go leaves nothing
// behind; a place that is not there is not locked (the caller makes it and looks again).
TEST(HostFileSystem, LocksAreExclusiveAndEndWithTheirHolder) {
  TempDrive drive;
  drive.makeDirectory("QUILLET");
  drive.put("PCB/DIR1", "entry\r\n");
  auto& fs = drive.fs();
  EXPECT_EQ(fs.tryLock("C:\\MISSING"), nullptr);
  EXPECT_EQ(fs.tryLock("C:\\NODIR\\DIR1"), nullptr);
  for (const char* path : {"C:\\QUILLET", "C:\\pcb\\dir1"}) {
    SCOPED_TRACE(path);
    auto held = fs.tryLock(path);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(fs.tryLock(path), nullptr) << "held";
    held.reset();
    held = fs.tryLock(path);
    EXPECT_NE(held, nullptr) << "let go";
    held.reset();

    // A child takes the lock and is killed while it holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      auto lock = fs.tryLock(path);
      const char taken = lock != nullptr ? 'y' : 'n';
      (void)!::write(ready[1], &taken, 1);
      ::pause();
      ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_EQ(fs.tryLock(path), nullptr) << "held by the child";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_NE(fs.tryLock(path), nullptr) << "the child is gone, and its lock with it";
  }
}

}  // namespace
}  // namespace quillet
