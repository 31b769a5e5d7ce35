#include "run/WorkDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DriveMap.h"
#include "platform/HostFileSystem.h"
#include "run/testing/Installation.h"

namespace quillet {
namespace {

using testing::Installation;

const std::string kOneFile = "C:\\UPLOAD\\A.ZIP C:\\PCB\\UPLOAD.DIR";

TEST(WorkDirectory, IsMadeOnTheStartDriveAndGoneAfterTheRun) {
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.makeDirectory("BBS");
  t.drive.fs().changeDirectory("C:\\BBS");
  t.start(kOneFile);
  EXPECT_EQ(t.last->workDirectory, "C:\\QUILLET\\");
  EXPECT_FALSE(t.workDirectoryLeft());
  EXPECT_EQ(t.drive.fs().currentDrive(), 'C');
  EXPECT_EQ(t.drive.fs().currentDirectory(), "BBS");
}

TEST(WorkDirectory, OnTheWorkDriveTheStartIsRestored) {
  Installation t(true);
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.makeDirectory("BBS");
  t.drive.makeDirectory("TEMP", 'D');
  t.drive.fs().changeDirectory("D:\\TEMP");
  t.drive.fs().changeDirectory("C:\\BBS");
  t.start(kOneFile + " /WKD: /DEBUG");
  EXPECT_EQ(t.last->workDirectory, "D:\\QUILLET\\");
  EXPECT_FALSE(t.workDirectoryLeft('D'));
  EXPECT_EQ(t.drive.fs().currentDrive(), 'C');
  EXPECT_EQ(t.drive.fs().currentDirectory(), "BBS");
  EXPECT_EQ(t.drive.fs().currentDirectory('D'), "") << "the work drive is left at its root";
  const std::string trace = t.drive.read("BBS/QUILLET.DBG");
  EXPECT_TRUE(trace.ends_with("Cleaning up the work directory\r\nChanging drives to C\r\n"));
}

TEST(WorkDirectory, LeftoverFilesStayWithoutWkAndGoWithIt) {
  for (const bool wk : {false, true}) {
    Installation t;
    t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
    t.drive.put("QUILLET/OLD.TMP", "x");
    t.drive.put("QUILLET/QUILLET.LOG", "left from a broken run\r\n");
    t.drive.makeDirectory("QUILLET/SUB");
    t.start(kOneFile + (wk ? " /WKC:" : ""));
    const std::string log = t.homeLog();
    EXPECT_EQ(log.starts_with("left from a broken run\r\n07-23-1993 - 14:05:08 Began"), !wk) << log;
    EXPECT_NE(log.find(" --- DONE --- "), std::string::npos);
    // Files are emptied out, but a subdirectory is not the program's: QUILLET stays, and the
    // failed removal is reported.
    EXPECT_FALSE(t.drive.exists("QUILLET/OLD.TMP"));
    EXPECT_TRUE(t.drive.exists("QUILLET/SUB"));
    EXPECT_EQ(t.errorReport(), "C:\\QUILLET\\ --- Path/File access error!\r\n");
  }
}

TEST(WorkDirectory, StartedInsideTheWorkDirectoryEndsAtTheRoot) {
  Installation t(true);
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.put("QUILLET/NOTES.TXT", "scratch", 'D');
  t.drive.fs().changeDirectory("D:\\QUILLET");
  t.drive.fs().selectDrive('D');
  t.start(kOneFile);
  EXPECT_EQ(t.last->workDirectory, "D:\\QUILLET\\");
  EXPECT_FALSE(t.workDirectoryLeft('D'));
  EXPECT_EQ(t.drive.fs().currentDrive(), 'D');
  EXPECT_EQ(t.drive.fs().currentDirectory(), "");
  EXPECT_NE(t.homeLog().find(" --- DONE --- "), std::string::npos);
}

TEST(WorkDirectory, RefusesTheHomeDirectoryAsWorkDirectory) {
  // However the PATH spells it, the place that holds QUILLET.EXE is what counts.
  struct Case {
    std::string path;
    std::string shown;
  };
  const Case cases[] = {
      {"PATH=C:\\QUILLET", "C:\\QUILLET\\"},
      {"PATH=\\QUILLET", "\\QUILLET\\"},
      {"PATH=C:\\BIN\\..\\QUILLET", "C:\\BIN\\..\\QUILLET\\"},
      {"PATH=QUILLET", "QUILLET\\"},  // relative to the start directory, the root
  };
  for (const auto& c : cases) {
    Installation t;
    t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
    t.drive.put("QUILLET/QUILLET.EXE", "MZ");
    t.drive.put("QUILLET/QUILLET.LOG", "history\r\n");
    t.environmentStrings = {c.path};
    t.start(kOneFile);
    EXPECT_EQ(t.last->homeDirectory, c.shown) << c.path;
    EXPECT_EQ(t.screen.row(6),
              "INVALID WORK DRIVE - C:\\QUILLET\\ holds QUILLET.EXE and would be "
              "emptied!")
        << c.path;
    EXPECT_EQ(t.screen.row(7),
              "Keep QUILLET.EXE out of the work directory or choose another.  (i.e.  /WKD:)");
    EXPECT_EQ(t.screen.bells(), 1);
    EXPECT_EQ(t.drive.read("QUILLET/QUILLET.EXE"), "MZ") << c.path;
    EXPECT_EQ(t.drive.read("QUILLET/QUILLET.LOG"), "history\r\n") << c.path;
  }
}

TEST(WorkDirectory, RefusesTheHomeDirectoryReachedThroughAnotherDrive) {
  // Two letters for one host directory: D:\QUILLET is C:\QUILLET.
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.put("QUILLET/QUILLET.EXE", "MZ");
  t.environmentStrings = {"PATH=C:\\QUILLET"};
  HostFileSystem twin(DriveMap::parse("C=" + t.drive.host() + ";D=" + t.drive.host()),
                      t.drive.host());
  t.start(kOneFile + " /WKD:", &twin);
  EXPECT_EQ(t.screen.row(6),
            "INVALID WORK DRIVE - D:\\QUILLET\\ holds QUILLET.EXE and would be emptied!");
  EXPECT_EQ(t.drive.read("QUILLET/QUILLET.EXE"), "MZ");
}

}  // namespace
}  // namespace quillet
