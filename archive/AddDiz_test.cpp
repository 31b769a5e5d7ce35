#include "archive/AddDiz.h"

#include <gtest/gtest.h>

#include "archive/DescriptionFile.h"
#include "archive/testing/UploadRun.h"
#include "platform/DosError.h"

namespace quillet {
namespace {

using testing::FakeArchiver;
using testing::UploadRun;

constexpr const char* kArchiveBytes = "PK\x03\x04 archive bytes";

TEST(AddDiz, AddsTheDirDescriptionDatedWithTheNewestMemberAndKeepsTheArchiveStamp) {
  UploadRun u;
  u.putWork("TMP_ID.DIZ", "From the DIR file\r\n");
  u.putWork("FILE_ID.DIZ", "left by a run that was cut off\r\n");
  u.run().trace.open(u.fs(), "C:\\QUILLET.DBG", "first");

  ASSERT_TRUE(addFileIdDiz(u.run(), UploadRun::kArchive, u.zip(), DescriptionKind::kNone));

  // Listed before the add, so the new FILE_ID.DIZ cannot be the newest file.
  EXPECT_EQ(u.shell.lines, (std::vector<std::string>{
                               "PKUNZIP -V C:\\UPLOAD\\TEST.ZIP > C:\\QUILLET\\ARCINFO.LST",
                               "PKZIP -A C:\\UPLOAD\\TEST.ZIP C:\\QUILLET\\FILE_ID.DIZ > NUL",
                           }));
  EXPECT_EQ(u.archiver.addedText, "From the DIR file\r\n");
  EXPECT_EQ(u.archiver.addedStamp, "07-23-93 10:20:30");  // newest member, archive's time of day
  EXPECT_EQ(u.archive(), std::string(kArchiveBytes) + "[FILE_ID.DIZ:From the DIR file\r\n]");
  EXPECT_EQ(u.stampOf(UploadRun::kArchivePath), "03-04-93 10:20:30");
  EXPECT_FALSE(u.hasWork("FILE_ID.DIZ"));
  EXPECT_FALSE(u.hasWork("TMP_ID.DIZ"));
  EXPECT_EQ(u.t.screen.transcript(), "Adding FILE_ID.DIZ to archive...  Done.\n\n");
  u.run().trace.close();
  EXPECT_EQ(u.t.drive.read("QUILLET.DBG"),
            "first\r\nAdding FILE_ID.DIZ to archive - C:\\UPLOAD\\TEST.ZIP\r\n");
}

TEST(AddDiz, WhichFileIsAdded) {
  struct Case {
    const char* what;
    DescriptionKind kind;
    bool replaceDiz;
    std::string added;
    bool tmpLeft;
    std::string screen;
  };
  const Case cases[] = {
      {"/RF replaces the archive's FILE_ID.DIZ", DescriptionKind::kFileIdDiz, true, "DIR text",
       false, "Replacing FILE_ID.DIZ ...  Done.\n\n"},
      {"FILE_ID.DIZ without /RF goes back as it is", DescriptionKind::kFileIdDiz, false, "Own text",
       true, "Adding FILE_ID.DIZ to archive...  Done.\n\n"},
      {"DESC.SDI: the work FILE_ID.DIZ is added", DescriptionKind::kDescSdi, true, "Own text", true,
       "Adding FILE_ID.DIZ to archive...  Done.\n\n"},
  };
  for (const Case& c : cases) {
    UploadRun u;
    u.run().options.replaceDiz = c.replaceDiz;
    u.putWork("TMP_ID.DIZ", "DIR text");
    u.putWork("FILE_ID.DIZ", "Own text");
    EXPECT_TRUE(addFileIdDiz(u.run(), UploadRun::kArchive, u.zip(), c.kind)) << c.what;
    EXPECT_EQ(u.archiver.addedText, c.added) << c.what;
    EXPECT_EQ(u.hasWork("TMP_ID.DIZ"), c.tmpLeft) << c.what;
    EXPECT_FALSE(u.hasWork("FILE_ID.DIZ")) << c.what;
    EXPECT_EQ(u.t.screen.transcript(), c.screen) << c.what;
  }
}

// The verdict is what the archive holds afterwards. An archiver that changes the archive and then
// fails (dies after putting the new archive in place) made the add when the archive holds the
// FILE_ID.DIZ and still lists; the archive is asked for both.
TEST(AddDiz, TheVerdictIsWhatTheArchiveHoldsAfterwards) {
  using Add = FakeArchiver::Add;
  struct Case {
    const char* what;
    Add outcome;
    bool added;
    std::vector<std::string> checks;  // command lines run after the add
  };
  const std::string extract = "PKUNZIP -E C:\\UPLOAD\\TEST.ZIP FILE_ID.DIZ > NUL";
  const std::string list = "PKUNZIP -V C:\\UPLOAD\\TEST.ZIP > C:\\QUILLET\\ARCINFO.LST";
  const Case cases[] = {
      {"added", Add::kTakesFile, true, {}},
      {"added, then the archiver failed", Add::kFailsAfterWrite, true, {extract, list}},
      {"failed half-way", Add::kFailsHalfWay, false, {extract}},
      {"failed and left the archive unlistable", Add::kFailsAndDamages, false, {extract, list}},
      {"failed without a change", Add::kFailsUntouched, false, {}},
      {"nothing done, no failure", Add::kLeavesArchive, false, {extract}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UploadRun u;
    u.archiver.add = c.outcome;
    u.putWork("TMP_ID.DIZ", "DIR text");
    EXPECT_EQ(addFileIdDiz(u.run(), UploadRun::kArchive, u.zip(), DescriptionKind::kNone), c.added);
    std::vector<std::string> expected = {
        list, "PKZIP -A C:\\UPLOAD\\TEST.ZIP C:\\QUILLET\\FILE_ID.DIZ > NUL"};
    expected.insert(expected.end(), c.checks.begin(), c.checks.end());
    EXPECT_EQ(u.shell.lines, expected);
    EXPECT_EQ(u.stampOf(UploadRun::kArchivePath), "03-04-93 10:20:30");
    EXPECT_FALSE(u.hasWork("FILE_ID.DIZ"));
    EXPECT_EQ(u.t.screen.transcript(), std::string("Adding FILE_ID.DIZ to archive...  ") +
                                           (c.added ? "Done." : "failed.") + "\n\n");
  }
}

// DOS stamps only the years 1980 to 2107, and SETFILDT reads two-digit years as 1980 to 2079: an
// archive dated outside them gets its exact time back, one inside them its date and time as
// SETFILDT stamps them, in two-second steps.
TEST(AddDiz, TheArchiveGetsItsOwnDateBack) {
  struct Case {
    const char* what;
    LocalTime date;
    std::int64_t nanoseconds;
    std::string shown;  // as GETFILDT reads it after the add
    bool exact;
  };
  const Case cases[] = {
      {"before 1980", {1975, 5, 5, 10, 0, 1}, 500000000, "05-05-75 10:00:00", true},
      {"after 2107", {2110, 3, 3, 23, 59, 59}, 250000000, "03-03-10 23:59:58", true},
      {"after 2079", {2095, 1, 2, 3, 4, 5}, 0, "01-02-95 03:04:04", true},
      {"odd second", {1993, 3, 4, 10, 20, 31}, 700000000, "03-04-93 10:20:30", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UploadRun u;
    const HostTime date = testing::hostTimeOf(c.date, c.nanoseconds);
    u.fs().setFileTime(UploadRun::kArchivePath, date);
    u.putWork("TMP_ID.DIZ", "DIR text");
    EXPECT_TRUE(addFileIdDiz(u.run(), UploadRun::kArchive, u.zip(), DescriptionKind::kNone));
    EXPECT_EQ(u.stampOf(UploadRun::kArchivePath), c.shown);
    const HostTime after = u.fs().fileTime(UploadRun::kArchivePath);
    if (c.exact) {
      EXPECT_EQ(after, date);
    } else {
      EXPECT_EQ(after.seconds, date.seconds - 1);
      EXPECT_EQ(after.nanoseconds, 0);
    }
  }
}

// An archive the add leaves byte for byte as it was took the file only if it already held that
// very FILE_ID.DIZ, as on a second /RF run; the archive is asked for its member to tell.
TEST(AddDiz, AnUntouchedArchiveCountsAsAddedOnlyWhenItHoldsTheSameFileIdDiz) {
  using Add = FakeArchiver::Add;
  struct Case {
    const char* what;
    Add outcome;
    std::optional<std::string> held;
    bool added;
  };
  const Case cases[] = {
      {"same FILE_ID.DIZ held", Add::kLeavesArchive, "DIR text", true},
      {"another FILE_ID.DIZ held", Add::kLeavesArchive, "Old text", false},
      {"no FILE_ID.DIZ held", Add::kLeavesArchive, std::nullopt, false},
      {"the archiver failed", Add::kFailsUntouched, "DIR text", false},
  };
  for (const Case& c : cases) {
    UploadRun u;
    u.run().options.replaceDiz = true;
    u.archiver.add = c.outcome;
    u.archiver.heldDiz = c.held;
    u.putWork("TMP_ID.DIZ", "DIR text");
    EXPECT_EQ(addFileIdDiz(u.run(), UploadRun::kArchive, u.zip(), DescriptionKind::kNone), c.added)
        << c.what;
    EXPECT_EQ(u.archive(), kArchiveBytes) << c.what;
    EXPECT_EQ(u.stampOf(UploadRun::kArchivePath), "03-04-93 10:20:30") << c.what;
    EXPECT_FALSE(u.hasWork("FILE_ID.DIZ")) << c.what;
    EXPECT_EQ(u.t.screen.transcript(), std::string("Adding FILE_ID.DIZ to archive...  ") +
                                           (c.added ? "Done." : "failed.") + "\n\n")
        << c.what;
  }
}

TEST(AddDiz, AMissingDirDescriptionGoesToTheErrorTrap) {
  UploadRun u;
  try {
    addFileIdDiz(u.run(), UploadRun::kArchive, u.zip(), DescriptionKind::kNone);
    FAIL() << "no error";
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), dos_error::kFileNotFound);
  }
  EXPECT_EQ(u.run().currentFile(), "C:\\QUILLET\\TMP_ID.DIZ");
  EXPECT_EQ(u.archive(), kArchiveBytes);
  EXPECT_TRUE(u.shell.lines.empty());
}

}  // namespace
}  // namespace quillet
