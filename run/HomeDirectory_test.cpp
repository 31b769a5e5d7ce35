/*
 * Tests LocateHome through a table of cases. Each case places QUILLET.EXE in some directories,
 * sets the current directory and the environment strings, and expects either a home directory or a
 * StopNow. A separate test checks the screen and file text of the failure.
 */
#include "run/HomeDirectory.h"

#include <gtest/gtest.h>

#include "dos/Exists.h"
#include "run/StopNow.h"
#include "state/testing/TestRun.h"

namespace quillet {
namespace {

using testing::FakeEnvironment;

TEST(LocateHome, CurrentDirectoryFirstThenThePathInOrder) {
  struct Case {
    const char* name;
    // Directories under the drive root; an empty entry puts the program in the root itself.
    std::vector<std::string> programs;  // host places of QUILLET.EXE
    std::string current;                // start directory
    std::vector<std::string> environment;
    std::string home;
  };
  const Case cases[] = {
      {"current wins over path", {"BBS", "BIN"}, "C:\\BBS", {"PATH=C:\\BIN"}, "C:\\BBS\\"},
      {"root without doubled backslash", {""}, "C:\\", {}, "C:\\"},
      {"path entry without backslash", {"BIN"}, "C:\\BBS", {"PATH=C:\\DOS;C:\\BIN"}, "C:\\BIN\\"},
      {"path entry with backslash", {"BIN"}, "C:\\BBS", {"PATH=C:\\DOS;C:\\BIN\\"}, "C:\\BIN\\"},
      {"first entry that holds it", {"A", "B"}, "C:\\BBS", {"PATH=C:\\B;C:\\A"}, "C:\\B\\"},
      {"first PATH string only", {"B"}, "C:\\BBS", {"PATH=C:\\A", "PATH=C:\\B"}, ""},
      {"name compared as written", {"B"}, "C:\\BBS", {"Path=C:\\B"}, ""},
      {"other strings skipped", {"B"}, "C:\\BBS", {"COMSPEC=C:\\B", "PATH=C:\\B"}, "C:\\B\\"},
      {"empty piece is the current root", {""}, "C:\\BBS", {"PATH=;C:\\X"}, "\\"},
  };
  for (const auto& c : cases) {
    testing::TestRun t;
    for (const auto& place : c.programs) {
      t.drive.put(place.empty() ? "QUILLET.EXE" : place + "/QUILLET.EXE", "MZ");
    }
    t.drive.makeDirectory("BBS");
    t.drive.fs().changeDirectory(c.current);
    t.environment = FakeEnvironment("", c.environment);
    const std::string start = dos::CURPATH(t.drive.fs());
    // An empty expected home marks a case where the program must not be found.
    if (c.home.empty()) {
      EXPECT_THROW(LocateHome(t.run, start), StopNow) << c.name;
    } else {
      EXPECT_EQ(LocateHome(t.run, start), c.home) << c.name;
    }
  }
}

TEST(LocateHome, FailureIsReportedInTheStartDirectory) {
  testing::TestRun t;
  t.drive.makeDirectory("BBS");
  t.drive.fs().changeDirectory("C:\\BBS");
  t.environment = FakeEnvironment("", {"PATH=C:\\DOS"});
  // C:\\DOS does not hold the program and neither does BBS, so the lookup fails.
  EXPECT_THROW(LocateHome(t.run, dos::CURPATH(t.drive.fs())), StopNow);
  EXPECT_EQ(t.screen.text(),
            "\nProgram error... Unable to locate QUILLET.EXE\n"
            "Program must be within your path or current directory\n");
  // The same two lines go to the file in the start directory, BBS, with CR LF line ends, while the
  // screen gets bare line feeds.
  EXPECT_EQ(t.drive.read("BBS/QUILLET.ERR"),
            "Program error... Unable to locate QUILLET.EXE\r\n"
            "Program must be within your path or current directory\r\n");
}

}  // namespace
}  // namespace quillet
