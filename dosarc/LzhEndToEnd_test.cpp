// LHA command lines run through the dosarc program, on genuine samples and on archives made by
// our own writer (Debian has no LZH archiver).

#include <gtest/gtest.h>

#include "DosStamp.h"
#include "LzhStoredMember.h"
#include "dosarc/testing/LzhLevel2Fixture.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

// Noon local time as a Unix time, made with the same stamp conversion the program uses. This lets
// listed dates and set modification times be compared exactly.
std::time_t localNoon(int year, int month, int day) {
  return unixFromStamp(DosStamp{year, month, day, 12, 0, 0});
}

// An archive of stored members, as our writer makes them.
std::string lzhOf(const std::vector<AddedFile>& files) {
  std::string archive;
  for (const AddedFile& file : files) {
    archive += lzhStoredMember(file);
  }
  // The zero byte after the members marks the end of the LZH headers.
  return archive + '\0';
}

// The members are listed in archive order, and their dates are read back as yymmdd keys from the
// LHA date column.
TEST(LzhEndToEnd, ListsOurArchiveWithCountAndDatesInLhaColumns) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "T.LZH";
  writeHostFile(archive, lzhOf({{"A.TXT", "alpha", localNoon(1993, 7, 23)},
                                {"B.TXT", "beta", localNoon(1992, 1, 2)},
                                {"C.TXT", "gamma", localNoon(1992, 12, 31)}}));
  const ProgramOutcome run = runDosarc({"LHA", "L", archive.string()}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  const ListingReading reading = readListing(ListingKind::kLzh, run.out);
  EXPECT_TRUE(reading.everyLineEndsInCrLf);
  EXPECT_EQ(reading.count, 3);
  EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"930723", "920102", "921231"}));
}

TEST(LzhEndToEnd, AddReplacesEveryCaseVariantAndLhasaAgrees) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "T.LZH";
  // Two root members differ only in case, one member is unrelated, and one sits under SUB. The
  // zero times are never checked in this test.
  writeHostFile(archive, lzhOf({{"file_id.diz", "old lower", 0},
                                {"README", "keep me", 0},
                                {"FILE_ID.DIZ", "old upper", 0},
                                {"SUB\\FILE_ID.DIZ", "nested", 0}}));
  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description", 1996, 6, 6);

  const ProgramOutcome run =
      runDosarc({"LHA", "A", archive.string(), added.string()}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  // A status of 0 from lhasa's test command means every member of the rewritten archive still
  // reads back intact.
  EXPECT_EQ(runTool({"lhasa", "t", archive.string()}, scratch.root()).status, 0);
  // Both root variants are gone. SUB\FILE_ID.DIZ is kept because it is not a root member, and the
  // new member comes last.
  EXPECT_EQ(runTool({"bsdtar", "-tf", archive.string()}, scratch.root()).out,
            "README\nSUB/FILE_ID.DIZ\nFILE_ID.DIZ\n");
  EXPECT_EQ(runTool({"bsdtar", "-xOf", archive.string(), "FILE_ID.DIZ"}, scratch.root()).out,
            "new description");
  const ListingReading reading =
      readListing(ListingKind::kLzh, runDosarc({"LHA", "L", archive.string()}, scratch.work()).out);
  // Four members, minus the two root variants dropped, plus the one added, gives three; the added
  // member's date is the last key.
  EXPECT_EQ(reading.count, 3);
  EXPECT_EQ(reading.dateKeys.back(), "960606");
}

TEST(LzhEndToEnd, ExtractsTheRootMemberInAnyCase) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "T.LZH";
  // The nested member comes first, so extraction has to pass over it and match the lower-case root
  // name case-insensitively.
  writeHostFile(archive, lzhOf({{"SUB\\FILE_ID.DIZ", "nested", 0},
                                {"file_id.diz", "root description", localNoon(1994, 3, 14)}}));
  const ProgramOutcome run =
      runDosarc({"LHA", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "root description");
  // The extracted file's modification time comes from the member's stored stamp.
  EXPECT_EQ(modificationTime(scratch.work() / "FILE_ID.DIZ"), localNoon(1994, 3, 14));
}

// Level 2 headers keep a Unix time and their names in extended headers.
TEST(LzhEndToEnd, ReadsAndExtendsLevel2Archives) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "L2.LZH";
  // Here the directory is kept apart from the name, so "docs" and root members share the name
  // FILE_ID.DIZ.
  writeHostFile(archive, lzhLevel2Member("docs", "FILE_ID.DIZ", "nested", localNoon(1993, 7, 23)) +
                             lzhLevel2Member("", "file_id.diz", "root", localNoon(1992, 1, 2)) +
                             '\0');
  const ListingReading reading =
      readListing(ListingKind::kLzh, runDosarc({"LHA", "L", archive.string()}, scratch.work()).out);
  EXPECT_EQ(reading.count, 2);
  EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"930723", "920102"}));

  const ProgramOutcome run =
      runDosarc({"LHA", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  // Only the root member matches; the one in docs is left alone.
  EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "root");

  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description", 1996, 6, 6);
  ASSERT_EQ(runDosarc({"LHA", "A", archive.string(), added.string()}, scratch.work()).status, 0);
  EXPECT_EQ(runTool({"lhasa", "t", archive.string()}, scratch.root()).status, 0);
  // The add replaced only the root member and kept docs/FILE_ID.DIZ before it.
  EXPECT_EQ(runTool({"bsdtar", "-tf", archive.string()}, scratch.root()).out,
            "docs/FILE_ID.DIZ\nFILE_ID.DIZ\n");
}

TEST(LzhSamples, ListAndExtractMatchLhasa) {
  // The test skips when the sample archives are not present.
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  for (const char* sample : {"lha213/lh5.lzh", "lha255e/lh5.lzh", "lharc113/lh1.lzh"}) {
    const fs::path archive = samplesFolder() / "lhasa" / sample;
    const ListingReading reading = readListing(
        ListingKind::kLzh, runDosarc({"LHA", "L", archive.string()}, scratch.work()).out);
    EXPECT_EQ(reading.count, 1) << sample;
    EXPECT_EQ(reading.dateKeys, std::vector<std::string>{"100101"}) << sample;

    const ProgramOutcome run = runDosarc({"LHA", "E", archive.string(), "GPL-2"}, scratch.work());
    ASSERT_EQ(run.status, 0) << sample << ": " << run.err;
    // The program is asked for "GPL-2" and lhasa for "gpl-2", and both must give the same content.
    EXPECT_EQ(readHostFile(scratch.work() / "GPL-2"),
              runTool({"lhasa", "pq", archive.string(), "gpl-2"}, scratch.root()).out)
        << sample;
    // Removing the extracted file makes each sample's check read only its own extraction.
    fs::remove(scratch.work() / "GPL-2");
  }
}

TEST(LzhSamples, AddKeepsEveryLevelReadable) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "description", 1996, 6, 6);
  // These samples cover stored and compressed members and directory entries, from several
  // archivers.
  for (const char* sample : {"lha213/lh0.lzh", "lha213/lh5.lzh", "lha213/subdir.lzh",
                             "lha255e/lh5.lzh", "lharc113/lh1.lzh", "lharc113/subdir.lzh"}) {
    const fs::path copy = scratch.root() / "COPY.LZH";
    fs::copy_file(samplesFolder() / "lhasa" / sample, copy, fs::copy_options::overwrite_existing);
    const ProgramOutcome run =
        runDosarc({"LHA", "A", copy.string(), added.string()}, scratch.work());
    ASSERT_EQ(run.status, 0) << sample << ": " << run.err;
    EXPECT_EQ(runTool({"lhasa", "t", copy.string()}, scratch.root()).status, 0) << sample;
    EXPECT_EQ(runTool({"bsdtar", "-xOf", copy.string(), "FILE_ID.DIZ"}, scratch.root()).out,
              "description")
        << sample;
    // After the add, each listing must count two members.
    EXPECT_EQ(
        readListing(ListingKind::kLzh, runDosarc({"LHA", "L", copy.string()}, scratch.work()).out)
            .count,
        2)
        << sample;
  }
}

TEST(LzhSamples, MemberLargerThan64KiBCountsAsAbsent) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  const fs::path archive = samplesFolder() / "lhasa" / "lha213" / "lh5_long.lzh";
  // As the test name says, a member over 64 KiB counts as absent. The run must fail and leave
  // nothing in the work folder.
  expectFailureLeftNothing(runDosarc({"LHA", "E", archive.string(), "LONG.TXT"}, scratch.work()),
                           scratch.work());
}

}  // namespace
}  // namespace dosarc
