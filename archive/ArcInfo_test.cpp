/*
 * Checks ARCINFO against a fake archiver whose listing text the test sets; the listing is read
 * back from the work directory.
 */
#include "archive/ArcInfo.h"

#include <gtest/gtest.h>

#include "archive/testing/FakeArchiver.h"
#include "platform/DosError.h"

namespace quillet {
namespace {

using testing::ArchiverRun;

TEST(ArcInfo, ListsTheArchiveAndReadsTheListingBack) {
  ArchiverRun a;
  // Two-digit years are read so that 05 and 00 fall after 94: 11-02-05 is the newest date and
  // 03-15-94 the oldest.
  a.listing = testing::zipListing(3, {"11-02-05", "03-15-94", "07-04-00"});
  const ArchiveStats stats =
      ARCINFO(a.t.run, "C:\\UPLOAD\\TEST.ZIP", archiveTypeOf(ArchiveKind::kZip));
  EXPECT_EQ(a.shell.lines,
            std::vector<std::string>{"PKUNZIP -V C:\\UPLOAD\\TEST.ZIP > C:\\QUILLET\\ARCINFO.LST"});
  EXPECT_EQ(stats.fileCount, "3");
  EXPECT_EQ(stats.oldestDate, "03-15-94");
  EXPECT_EQ(stats.newestDate, "11-02-05");
  EXPECT_TRUE(a.inWork("ARCINFO.LST"));  // left for the clean-up
  EXPECT_EQ(a.t.screen.transcript(), "");
  EXPECT_EQ(a.t.screen.bells(), 0);
}

// The count line is missing, so nothing is counted and the screen gets one bell and ERROR.
TEST(ArcInfo, AListingWithoutCountIsAnErrorWithNoFiles) {
  ArchiverRun a;
  a.listing = "PKUNZIP: cannot find TEST.ZIP\r\n";
  const ArchiveStats stats =
      ARCINFO(a.t.run, "C:\\UPLOAD\\TEST.ZIP", archiveTypeOf(ArchiveKind::kZip));
  EXPECT_EQ(stats.fileCount, "0");
  EXPECT_EQ(stats.oldestDate, "--");
  EXPECT_EQ(stats.newestDate, "--");
  EXPECT_EQ(a.t.screen.transcript(), "ERROR\n");
  EXPECT_EQ(a.t.screen.bells(), 1);
}

TEST(ArcInfo, AMissingListingFileIsAFileError) {
  ArchiverRun a;
  // With no listing set, no ARCINFO.LST appears; opening it raises file-not-found, and the run's
  // current file names the listing.
  a.listing.reset();
  try {
    ARCINFO(a.t.run, "C:\\UPLOAD\\TEST.ARJ", archiveTypeOf(ArchiveKind::kArj));
    ADD_FAILURE() << "no error";
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), dos_error::kFileNotFound);
  }
  EXPECT_EQ(a.t.run.currentFile(), "C:\\QUILLET\\ARCINFO.LST");
}

}  // namespace
}  // namespace quillet
