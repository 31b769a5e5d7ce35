// LHA command lines run through the dosarc program, on genuine samples and on archives made by
// our own writer (Debian has no LZH archiver).

#include <gtest/gtest.h>

#include "DosStamp.h"
#include "LzhLevel2Fixture.h"
#include "LzhStoredMember.h"
#include "TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

std::time_t localNoon(int year, int month, int day) {
  return unixFromStamp(DosStamp{year, month, day, 12, 0, 0});
}

// An archive of stored members, as our writer makes them.
std::string lzhOf(const std::vector<AddedFile>& files) {
  std::string archive;
  for (const AddedFile& file : files) {
    archive += lzhStoredMember(file);
  }
  return archive + '\0';
}

TEST(LzhEndToEnd, ListsOurArchiveWithCountAndDatesInLhaColumns) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "T.LZH";
  writeFile(archive, lzhOf({{"A.TXT", "alpha", localNoon(1993, 7, 23)},
                            {"B.TXT", "beta", localNoon(1992, 1, 2)},
                            {"C.TXT", "gamma", localNoon(1992, 12, 31)}}));
  const ProgramRun run = runDosarc({"LHA", "L", archive.string()}, scratch.work());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const ListingReading reading = readListing(ListingStyle::Lzh, run.out);
  EXPECT_TRUE(reading.everyLineEndsInCrLf);
  EXPECT_EQ(reading.count, 3);
  EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"930723", "920102", "921231"}));
}

TEST(LzhEndToEnd, AddReplacesEveryCaseVariantAndLhasaAgrees) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "T.LZH";
  writeFile(archive, lzhOf({{"file_id.diz", "old lower", 0},
                            {"README", "keep me", 0},
                            {"FILE_ID.DIZ", "old upper", 0},
                            {"SUB\\FILE_ID.DIZ", "nested", 0}}));
  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description", 1996, 6, 6);

  const ProgramRun run = runDosarc({"LHA", "A", archive.string(), added.string()}, scratch.work());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(runProgram({"lhasa", "t", archive.string()}, scratch.root()).exitStatus, 0);
  EXPECT_EQ(runProgram({"bsdtar", "-tf", archive.string()}, scratch.root()).out,
            "README\nSUB/FILE_ID.DIZ\nFILE_ID.DIZ\n");
  EXPECT_EQ(runProgram({"bsdtar", "-xOf", archive.string(), "FILE_ID.DIZ"}, scratch.root()).out,
            "new description");
  const ListingReading reading =
      readListing(ListingStyle::Lzh, runDosarc({"LHA", "L", archive.string()}, scratch.work()).out);
  EXPECT_EQ(reading.count, 3);
  EXPECT_EQ(reading.dateKeys.back(), "960606");
}

TEST(LzhEndToEnd, ExtractsTheRootMemberInAnyCase) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "T.LZH";
  writeFile(archive, lzhOf({{"SUB\\FILE_ID.DIZ", "nested", 0},
                            {"file_id.diz", "root description", localNoon(1994, 3, 14)}}));
  const ProgramRun run = runDosarc({"LHA", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(scratch.work() / "FILE_ID.DIZ"), "root description");
  EXPECT_EQ(modificationTime(scratch.work() / "FILE_ID.DIZ"), localNoon(1994, 3, 14));
}

// Level 2 headers keep a Unix time and their names in extended headers.
TEST(LzhEndToEnd, ReadsAndExtendsLevel2Archives) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "L2.LZH";
  writeFile(archive, lzhLevel2Member("docs", "FILE_ID.DIZ", "nested", localNoon(1993, 7, 23)) +
                         lzhLevel2Member("", "file_id.diz", "root", localNoon(1992, 1, 2)) + '\0');
  const ListingReading reading =
      readListing(ListingStyle::Lzh, runDosarc({"LHA", "L", archive.string()}, scratch.work()).out);
  EXPECT_EQ(reading.count, 2);
  EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"930723", "920102"}));

  const ProgramRun run = runDosarc({"LHA", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(readFile(scratch.work() / "FILE_ID.DIZ"), "root");

  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description", 1996, 6, 6);
  ASSERT_EQ(runDosarc({"LHA", "A", archive.string(), added.string()}, scratch.work()).exitStatus,
            0);
  EXPECT_EQ(runProgram({"lhasa", "t", archive.string()}, scratch.root()).exitStatus, 0);
  EXPECT_EQ(runProgram({"bsdtar", "-tf", archive.string()}, scratch.root()).out,
            "docs/FILE_ID.DIZ\nFILE_ID.DIZ\n");
}

TEST(LzhSamples, ListAndExtractMatchLhasa) {
  DOSARC_REQUIRE_FIXTURES();
  const Scratch scratch;
  for (const char* sample : {"lha213/lh5.lzh", "lha255e/lh5.lzh", "lharc113/lh1.lzh"}) {
    const fs::path archive = *fixtures() / "lhasa" / sample;
    const ListingReading reading = readListing(
        ListingStyle::Lzh, runDosarc({"LHA", "L", archive.string()}, scratch.work()).out);
    EXPECT_EQ(reading.count, 1) << sample;
    EXPECT_EQ(reading.dateKeys, std::vector<std::string>{"100101"}) << sample;

    const ProgramRun run = runDosarc({"LHA", "E", archive.string(), "GPL-2"}, scratch.work());
    ASSERT_EQ(run.exitStatus, 0) << sample << ": " << run.err;
    EXPECT_EQ(readFile(scratch.work() / "GPL-2"),
              runProgram({"lhasa", "pq", archive.string(), "gpl-2"}, scratch.root()).out)
        << sample;
    fs::remove(scratch.work() / "GPL-2");
  }
}

TEST(LzhSamples, AddKeepsEveryLevelReadable) {
  DOSARC_REQUIRE_FIXTURES();
  const Scratch scratch;
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "description", 1996, 6, 6);
  for (const char* sample : {"lha213/lh0.lzh", "lha213/lh5.lzh", "lha213/subdir.lzh",
                             "lha255e/lh5.lzh", "lharc113/lh1.lzh", "lharc113/subdir.lzh"}) {
    const fs::path copy = scratch.root() / "COPY.LZH";
    fs::copy_file(*fixtures() / "lhasa" / sample, copy, fs::copy_options::overwrite_existing);
    const ProgramRun run = runDosarc({"LHA", "A", copy.string(), added.string()}, scratch.work());
    ASSERT_EQ(run.exitStatus, 0) << sample << ": " << run.err;
    EXPECT_EQ(runProgram({"lhasa", "t", copy.string()}, scratch.root()).exitStatus, 0) << sample;
    EXPECT_EQ(runProgram({"bsdtar", "-xOf", copy.string(), "FILE_ID.DIZ"}, scratch.root()).out,
              "description")
        << sample;
    EXPECT_EQ(
        readListing(ListingStyle::Lzh, runDosarc({"LHA", "L", copy.string()}, scratch.work()).out)
            .count,
        2)
        << sample;
  }
}

TEST(LzhSamples, MemberLargerThan64KiBCountsAsAbsent) {
  DOSARC_REQUIRE_FIXTURES();
  const Scratch scratch;
  const fs::path archive = *fixtures() / "lhasa" / "lha213" / "lh5_long.lzh";
  expectFailureLeftNothing(runDosarc({"LHA", "E", archive.string(), "LONG.TXT"}, scratch.work()),
                           scratch.work());
}

}  // namespace
}  // namespace dosarc
