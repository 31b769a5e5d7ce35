/*
 * Runs the whole program through Installation on temporary drives and checks what happens to the
 * QUILLET work directory on the chosen work drive. Each test puts a ZIP into C:\UPLOAD, starts the
 * program with the kOneFile tail plus any switches, and then reads the drives, the screen and
 * t.last, the RunContext of the last start. The tests cover making and removing the directory,
 * restoring the start drive and directory, emptying files left by an earlier run, refusing the
 * directory that holds QUILLET.EXE, and waiting for another run that holds the directory's lock.
 */
#include "run/WorkDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/DriveMap.h"
#include "platform/HostFileSystem.h"
#include "platform/Keyboard.h"
#include "run/Settings.h"
#include "run/testing/Installation.h"

namespace quillet {
namespace {

using testing::Installation;

// One archive and the DIR file, both on C:. Switches are appended after a leading blank.
const std::string kOneFile = "C:\\UPLOAD\\A.ZIP C:\\PCB\\UPLOAD.DIR";

// With no /WK switch the work directory goes on C:, the drive the run started on.
TEST(WorkDirectory, IsMadeOnTheStartDriveAndGoneAfterTheRun) {
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.makeDirectory("BBS");
  t.drive.fs().changeDirectory("C:\\BBS");
  t.start(kOneFile);
  EXPECT_EQ(t.last->workDirectory, "C:\\QUILLET\\");
  EXPECT_FALSE(t.workDirectoryLeft());
  // After the directory is removed, the run is back where it began: C:\BBS, not the root.
  EXPECT_EQ(t.drive.fs().currentDrive(), 'C');
  EXPECT_EQ(t.drive.fs().currentDirectory(), "BBS");
}

// Installation(true) adds drive D, so /WKD: names a drive that exists.
TEST(WorkDirectory, OnTheWorkDriveTheStartIsRestored) {
  Installation t(true);
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  t.drive.makeDirectory("BBS");
  t.drive.makeDirectory("TEMP", 'D');
  // D's current directory is set to TEMP before switching to C, so the check below shows that the
  // clean-up leaves D at its root instead of restoring TEMP.
  t.drive.fs().changeDirectory("D:\\TEMP");
  t.drive.fs().changeDirectory("C:\\BBS");
  t.start(kOneFile + " /WKD: /DEBUG");
  EXPECT_EQ(t.last->workDirectory, "D:\\QUILLET\\");
  EXPECT_FALSE(t.workDirectoryLeft('D'));
  EXPECT_EQ(t.drive.fs().currentDrive(), 'C');
  EXPECT_EQ(t.drive.fs().currentDirectory(), "BBS");
  EXPECT_EQ(t.drive.fs().currentDirectory('D'), "") << "the work drive is left at its root";
  const std::string trace = t.drive.read("BBS/QUILLET.DBG");
  // The clean-up is the last traced step before the run changes back to the start drive C.
  EXPECT_TRUE(trace.ends_with("Cleaning up the work directory\r\nChanging drives to C\r\n"));
}

TEST(WorkDirectory, LeftoverFilesStayWithoutWkAndGoWithIt) {
  // The same leftovers are tried without and with "/WKC:".
  for (const bool wk : {false, true}) {
    Installation t;
    t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
    // Leftovers of an earlier run: a file, a run log and a subdirectory.
    t.drive.put("QUILLET/OLD.TMP", "x");
    t.drive.put("QUILLET/QUILLET.LOG", "left from a broken run\r\n");
    t.drive.makeDirectory("QUILLET/SUB");
    t.start(kOneFile + (wk ? " /WKC:" : ""));
    const std::string log = t.homeLog();
    // Without /WK the old run log's line is carried into the home log ahead of this run's first
    // stamped line. With /WKC: the old run log is gone before this run's log begins.
    EXPECT_EQ(log.starts_with("left from a broken run\r\n07-23-1993 - 14:05:08 Began"), !wk) << log;
    EXPECT_NE(log.find(" --- DONE --- "), std::string::npos);
    // Files are emptied out, but a subdirectory is not the program's: QUILLET stays, and the
    // failed removal is reported.
    EXPECT_FALSE(t.drive.exists("QUILLET/OLD.TMP"));
    EXPECT_TRUE(t.drive.exists("QUILLET/SUB"));
    // The error report names the work directory whose removal failed.
    EXPECT_EQ(t.errorReport(), "C:\\QUILLET\\ --- Path/File access error!\r\n");
  }
}

// The run starts inside D:\QUILLET with D current, so it cannot return to a directory it removes;
// it ends at D's root.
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
  // Every PATH spelling reaches the same host directory, C:\QUILLET, which holds QUILLET.EXE.
  for (const auto& c : cases) {
    Installation t;
    t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
    t.drive.put("QUILLET/QUILLET.EXE", "MZ");
    t.drive.put("QUILLET/QUILLET.LOG", "history\r\n");
    t.environmentStrings = {c.path};
    t.start(kOneFile);
    // The home directory keeps the PATH's spelling with a backslash added, while the refusal below
    // always names the work directory C:\QUILLET\.
    EXPECT_EQ(t.last->homeDirectory, c.shown) << c.path;
    EXPECT_EQ(t.screen.row(6),
              "INVALID WORK DRIVE - C:\\QUILLET\\ holds QUILLET.EXE and would be "
              "emptied!")
        << c.path;
    EXPECT_EQ(t.screen.row(7),
              "Keep QUILLET.EXE out of the work directory or choose another.  (i.e.  /WKD:)");
    // The refusal rings the bell once.
    EXPECT_EQ(t.screen.bells(), 1);
    // Nothing in the home directory is emptied: the program file and the home log keep their
    // contents.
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
  // Both C and D map to the same host directory, so D:\QUILLET and C:\QUILLET are one directory
  // under two letters.
  HostFileSystem twin(DriveMap::parse("C=" + t.drive.host() + ";D=" + t.drive.host()),
                      t.drive.host());
  t.start(kOneFile + " /WKD:", &twin);
  EXPECT_EQ(t.screen.row(6),
            "INVALID WORK DRIVE - D:\\QUILLET\\ holds QUILLET.EXE and would be emptied!");
  EXPECT_EQ(t.drive.read("QUILLET/QUILLET.EXE"), "MZ");
}

// Another run holds the work directory: this one waits, says so, and when ESC or the end of the
// wait stops it, it has touched nothing: the other run's files, log and lock are as they were.
TEST(WorkDirectory, AnotherRunIsWaitedForUntilEscOrTheLimit) {
  // Each case is one way the wait ends: the row it prints, the run end that gives the exit status,
  // and the time spent on the fake clock.
  struct Case {
    std::string name;
    bool escape;
    std::string last;  // the screen's last line
    RunEnd end;
    std::chrono::milliseconds waited;
  };
  const Case cases[] = {
      {"escape", true, "Process aborted by operator while waiting: nothing was done.",
       RunEnd::kAborted, std::chrono::milliseconds(0)},
      {"limit", false,
       "Another Quillet run still uses C:\\QUILLET\\ after 3 seconds: nothing was done.",
       RunEnd::kGaveUpWaiting, std::chrono::seconds(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation t;
    t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
    t.drive.put("QUILLET/QUILLET.LOG", "the other run's line\r\n");
    t.drive.put("QUILLET/FILE_ID.DIZ", "the other run's archive\r\n");
    // This lock on C:\QUILLET is held for the whole case, as another run would hold it; the case
    // means nothing unless taking it succeeds.
    const auto other = t.drive.fs().tryLock("C:\\QUILLET");
    ASSERT_NE(other, nullptr);
    if (c.escape) {
      // ESC is typed ahead, so the first keyboard poll ends the wait before any time passes.
      t.keyboard.type(kEscapeKey);
    }
    // A 3-second limit, so the "limit" case pauses the fake clock for exactly 3 s.
    t.settings.lockWait = std::chrono::seconds(3);
    // With exit statuses on, kAborted and kGaveUpWaiting give their own codes and the check tells
    // them apart.
    t.settings.exitStatus = true;
    EXPECT_EQ(t.start(kOneFile + " /WKC: /DEBUG"), exitStatusFor(c.end, t.settings));
    const std::string waiting = "Waiting for another Quillet run using C:\\QUILLET\\ ...";
    EXPECT_EQ(t.screen.row(6), waiting);
    EXPECT_EQ(t.screen.row(7), c.last);
    // The waiting line is the last one traced: nothing is traced after the wait ends.
    EXPECT_TRUE(t.drive.read("QUILLET.DBG").ends_with(waiting + "\r\n"));
    EXPECT_EQ(t.clock.paused(), c.waited);
    EXPECT_EQ(t.drive.read("QUILLET/QUILLET.LOG"), "the other run's line\r\n");
    EXPECT_EQ(t.drive.read("QUILLET/FILE_ID.DIZ"), "the other run's archive\r\n");
    // A run that gave up opens no home log and writes no error report.
    EXPECT_FALSE(t.drive.exists("BIN/QUILLET.LOG"));
    EXPECT_FALSE(t.drive.exists("BIN/QUILLET.ERR"));
    EXPECT_EQ(t.drive.fs().tryLock("C:\\QUILLET"), nullptr) << "still the other run's";
  }
}

// The lock is held to the end of the clean-up and let go with the directory gone; the next run
// makes the directory anew and takes its lock.
TEST(WorkDirectory, RunsOneAfterAnotherEachTakeTheLock) {
  Installation t;
  t.drive.put("UPLOAD/A.ZIP", testing::zipBytes());
  // The second start finds the directory gone and the lock free, so it never waits.
  t.start(kOneFile);
  t.start(kOneFile);
  EXPECT_EQ(t.screen.transcript().find("Waiting"), std::string::npos);
  EXPECT_EQ(t.last->workDirectoryLock, nullptr);
  EXPECT_FALSE(t.workDirectoryLeft());
  // Taking a lock on the home log succeeds, so the run does not keep the home log locked after it
  // ends.
  EXPECT_NE(t.drive.fs().tryLock("C:\\BIN\\QUILLET.LOG"), nullptr) << "the home log let go";
}

}  // namespace
}  // namespace quillet
