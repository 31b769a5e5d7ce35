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

TEST(AddDiz, AFailedAddIsReportedAndTheArchiveKeepsItsStamp) {
  using Add = FakeArchiver::Add;
  for (const Add outcome : {Add::kLeavesArchive, Add::kFailsUntouched, Add::kFailsAfterWrite}) {
    UploadRun u;
    u.archiver.add = outcome;
    u.putWork("TMP_ID.DIZ", "DIR text");
    EXPECT_FALSE(addFileIdDiz(u.run(), UploadRun::kArchive, u.zip(), DescriptionKind::kNone))
        << static_cast<int>(outcome);
    EXPECT_EQ(u.stampOf(UploadRun::kArchivePath), "03-04-93 10:20:30");
    EXPECT_FALSE(u.hasWork("FILE_ID.DIZ"));
    EXPECT_EQ(u.t.screen.transcript(), "Adding FILE_ID.DIZ to archive...  failed.\n\n");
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
