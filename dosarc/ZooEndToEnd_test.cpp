// ZOO command lines run through the dosarc program, on the genuine samples and on archives of our
// own writer, each add checked by lsar and unar.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ZooLayout.h"
#include "dosarc/testing/KindFixtures.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

fs::path sample(const std::string& name) {
  return samplesFolder() / "unarc-rs" / "zoo" / name;
}

// A copy of a sample whose member, kept in the directory "..", is moved to the root: the
// directory's bytes become NULs.
fs::path atTheRoot(const fs::path& directory, const std::string& name) {
  // In the entry, the byte at `kEntrySize` gives the long name's length and the next byte the
  // directory name's length. The directory name comes after the long name.
  return changedSample(directory, "zoo/" + name, [](std::string& bytes) {
    patchZooEntry(bytes, kFirstZooEntry, [](std::string& entry) {
      const std::size_t longName = static_cast<unsigned char>(entry[zoo::kEntrySize]);
      const std::size_t dirName = static_cast<unsigned char>(entry[zoo::kEntrySize + 1]);
      // Overwrites the directory name with as many NULs as it had bytes. The length stays the
      // same, so no offset in the archive moves.
      entry.replace(zoo::kEntrySize + 2 + longName, dirName, dirName, '\0');
    });
  });
}

class ZooEndToEnd : public testing::Test {
 protected:
  ProgramOutcome zoo(const std::string& verb, const fs::path& archive,
                     const std::string& name = "") {
    // Uppercase program name and verb; the member name is left off when it is empty, as the L verb
    // needs.
    std::vector<std::string> arguments = {"ZOO", verb, archive.string()};
    if (!name.empty()) {
      arguments.push_back(name);
    }
    return runDosarc(arguments, scratch.work());
  }

  ListingReading listing(const fs::path& archive) {
    const ProgramOutcome run = zoo("L", archive);
    EXPECT_EQ(run.status, 0) << run.err;
    return readListing(ListingKind::kZoo, run.out);
  }

  // Extracts `name` and hands back its content, leaving the work directory empty again.
  std::string extracted(const fs::path& archive, const std::string& name) {
    // Lowercase program name and verb, where `zoo()` uses uppercase, so both spellings are run.
    const ProgramOutcome run = runDosarc({"zoo", "e", archive.string(), name}, scratch.work());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string content = readHostFile(scratch.work() / name);
    // Removed so that the next extraction, or an emptiness check, starts from an empty work
    // directory.
    fs::remove(scratch.work() / name);
    return content;
  }

  std::vector<std::string> lsarNames(const fs::path& archive) {
    const ProgramOutcome run = runTool({"lsar", archive.string()}, scratch.root());
    std::vector<std::string> names;
    // Skips lsar's first line; each line after it is taken as one member name.
    std::size_t start = run.out.find('\n') + 1;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
      names.push_back(run.out.substr(start, end - start));
    }
    return names;
  }

  Scratch scratch;
};

TEST_F(ZooEndToEnd, ListsEverySampleInZooColumns) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  // wrongcrc16.zoo lists like the others, because listing reads the directory only and checks no
  // CRC.
  for (const char* name : {"default.zoo", "store.zoo", "high_per.zoo", "wrongcrc16.zoo"}) {
    SCOPED_TRACE(name);
    const ProgramOutcome run = zoo("L", sample(name));
    ASSERT_EQ(run.status, 0) << run.err;
    const ListingReading reading = readListing(ListingKind::kZoo, run.out);
    EXPECT_TRUE(reading.everyLineEndsInCrLf);
    EXPECT_EQ(reading.count, 1) << run.out;
    EXPECT_EQ(reading.dateKeys, std::vector<std::string>{"240516"}) << run.out;
  }
}

// Methods 0 (store.zoo), 1 (default.zoo) and 2 (high_per.zoo): unar decodes the packed ones.
TEST_F(ZooEndToEnd, ExtractsEveryMethodWhole) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const std::string expected = sampleLicenseText();
  // Only default.zoo keeps its member at the root; the other two need `atTheRoot` before LICENSE
  // can be extracted.
  EXPECT_EQ(extracted(sample("default.zoo"), "LICENSE"), expected);
  for (const char* name : {"store.zoo", "high_per.zoo"}) {
    EXPECT_EQ(extracted(atTheRoot(scratch.root(), name), "LICENSE"), expected) << name;
  }
  const ProgramOutcome run = zoo("E", sample("default.zoo"), "license");
  EXPECT_EQ(run.status, 0) << run.err;
  // A lowercase name still finds LICENSE, and the file takes the member's stored time as a Unix
  // time.
  EXPECT_EQ(modificationTime(scratch.work() / "license"), 1715900906);
}

TEST_F(ZooEndToEnd, MembersInADirectoryOrFailingTheirCrcCountAsAbsent) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  for (const fs::path& archive :
       {sample("store.zoo"), sample("high_per.zoo"), atTheRoot(scratch.root(), "wrongcrc16.zoo")}) {
    expectFailureLeftNothing(zoo("E", archive, "LICENSE"), scratch.work());
  }
}

TEST_F(ZooEndToEnd, AddToEverySampleIsReadByLsarAndUnar) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const fs::path added = writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new", 1996, 6, 6);
  for (const char* name : {"default.zoo", "store.zoo", "high_per.zoo"}) {
    SCOPED_TRACE(name);
    const fs::path copy = scratch.root() / name;
    fs::copy_file(sample(name), copy);
    ASSERT_EQ(::chmod(copy.c_str(), 0640), 0);
    // The second add replaces the member the first one put in.
    for (int round = 0; round < 2; ++round) {
      const ProgramOutcome run = zoo("A", copy, added.string());
      ASSERT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms(0640));
    const ProgramOutcome test = runTool({"lsar", "-t", copy.string()}, scratch.root());
    EXPECT_NE(test.out.find("2 passed, 0 failed"), std::string::npos) << test.out;
    EXPECT_EQ(runTool({"unar", "-q", "-o", "-", copy.string(), "FILE_ID.DIZ"}, scratch.root()).out,
              "new");
    const ListingReading reading = listing(copy);
    EXPECT_EQ(reading.count, 2);
    EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"240516", "960606"}));
    EXPECT_EQ(extracted(copy, "FILE_ID.DIZ"), "new");
  }
  // After two adds to the copy, its original member still extracts whole.
  EXPECT_EQ(extracted(scratch.root() / "default.zoo", "LICENSE"), sampleLicenseText());
}

// Every case variant drops out of the chain; a deleted entry stays deleted and is never listed.
TEST_F(ZooEndToEnd, AddReplacesEveryCaseVariantAndLeavesDeletedEntriesAlone) {
  const fs::path archive = scratch.root() / "T.ZOO";
  makeZoo(archive, {{"file_id.diz", "lower"},
                    {"README", "keep"},
                    {"gone.txt", "deleted"},
                    {"File_Id.Diz", "mixed"}});
  std::string bytes = readHostFile(archive);
  // The entry starts at the short name's position minus the short name's offset inside an entry.
  const std::size_t third = bytes.find("gone.txt") - zoo::kShortNameAt;
  patchZooEntry(bytes, third, [](std::string& entry) { entry[zoo::kDeletedAt] = 1; });
  writeHostFile(archive, bytes);
  // Three of the four are listed, because the deleted entry is left out.
  EXPECT_EQ(listing(archive).count, 3);
  expectFailureLeftNothing(zoo("E", archive, "GONE.TXT"), scratch.work());

  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "new", 1996, 6, 6);
  ASSERT_EQ(zoo("A", archive, added.string()).status, 0);
  // lsar still shows the deleted entry, which stays in place. Both case variants of file_id.diz
  // are gone from the chain, and the new member is last.
  EXPECT_EQ(lsarNames(archive), (std::vector<std::string>{"README", "gone.txt", "FILE_ID.DIZ"}));
  EXPECT_EQ(listing(archive).count, 2);
  EXPECT_EQ(extracted(archive, "file_id.diz"), "new");
  EXPECT_EQ(extracted(archive, "readme"), "keep");
}

// What follows the closing entry keeps its place: the new member goes after it and the chain is
// pointed there.
TEST_F(ZooEndToEnd, AddBehindTrailingBytesKeepsThem) {
  const fs::path archive = scratch.root() / "T.ZOO";
  makeZoo(archive, {{"README", "keep"}});
  // Extra bytes after the closing entry; the 30-character text must end up at the same offset
  // after the add.
  const std::string before = readHostFile(archive) + "a comment ZOO keeps at the end";
  writeHostFile(archive, before);
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "new", 1996, 6, 6);

  ASSERT_EQ(zoo("A", archive, added.string()).status, 0);
  const std::string after = readHostFile(archive);
  EXPECT_EQ(after.substr(before.size() - 30, 30), "a comment ZOO keeps at the end");
  EXPECT_EQ(lsarNames(archive), (std::vector<std::string>{"README", "FILE_ID.DIZ"}));
  const ProgramOutcome test = runTool({"lsar", "-t", archive.string()}, scratch.root());
  EXPECT_NE(test.out.find("2 passed, 0 failed"), std::string::npos) << test.out;
}

}  // namespace
}  // namespace dosarc
