// PKZIP and PKUNZIP command lines run through the dosarc program, on archives made by zip and
// Python.

#include <gtest/gtest.h>
#include <strings.h>
#include <sys/stat.h>

#include <chrono>
#include <sstream>

#include "dosarc/testing/TestSupport.h"
#include "dosarc/testing/ZipShapes.h"
#include "platform/testing/TextAndErrors.h"

namespace dosarc {
namespace {

using quillet::testing::linesOf;

using namespace test;

// Files for each archive are written under `source`, inside the scratch root. The dosarc program
// runs in `scratch.work()`, so tests can check what it leaves there.
class ZipEndToEnd : public testing::Test {
 protected:
  // A zip archive of the files below `source`, named as given (paths relative to `source`).
  fs::path zipOf(const std::vector<std::string>& names, const std::string& archiveName = "T.ZIP") {
    const fs::path archive = scratch.root() / archiveName;
    // `-X` leaves out zip's extra file attributes, so the members carry only the fields the tests
    // rely on, such as the DOS date and time.
    std::vector<std::string> command = {"zip", "-q", "-X", archive.string()};
    command.insert(command.end(), names.begin(), names.end());
    // EXPECT rather than ASSERT, because gtest's ASSERT can only return from a function that
    // returns void.
    EXPECT_EQ(runTool(command, source).status, 0);
    return archive;
  }

  Scratch scratch;
  // Declared after `scratch`, so the scratch root already exists when this path is formed.
  fs::path source = scratch.root() / "src";
};

TEST_F(ZipEndToEnd, ListsCountAndMemberDatesInPkunzipColumns) {
  writeDatedFile(source, "A.TXT", "alpha", 1993, 7, 23);
  writeDatedFile(source, "B.TXT", "beta", 1992, 1, 2);
  writeDatedFile(source, "C.TXT", "gamma", 1992, 12, 31);
  const fs::path archive = zipOf({"A.TXT", "B.TXT", "C.TXT"});

  const ProgramOutcome run = runDosarc({"PKUNZIP", "-V", archive.string()}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  const ListingReading reading = readListing(ListingKind::kZip, run.out);
  EXPECT_TRUE(reading.everyLineEndsInCrLf);
  EXPECT_EQ(reading.count, 3);
  // Date keys are yymmdd in archive order, so 1993-07-23 reads as "930723" and 1992-12-31 as
  // "921231".
  EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"930723", "920102", "921231"}));
}

TEST_F(ZipEndToEnd, ExtractsTheRootMemberInAnyCaseUnderTheNameAskedFor) {
  writeDatedFile(source, "file_id.diz", "root description", 1994, 3, 14);
  writeDatedFile(source, "sub/FILE_ID.DIZ", "nested description", 1995, 1, 1);
  const fs::path archive = zipOf({"file_id.diz", "sub/FILE_ID.DIZ"});

  // The archive holds a lowercase root member and an uppercase nested one. Asking for the
  // uppercase name must return the root member's text and date.
  const ProgramOutcome run =
      runDosarc({"PKUNZIP", "-E", archive.string(), "FILE_ID.DIZ"}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "root description");
  EXPECT_EQ(modificationTime(scratch.work() / "FILE_ID.DIZ"),
            modificationTime(source / "file_id.diz"));
  // The file is written only under the name asked for, never under the member's stored spelling.
  EXPECT_FALSE(fs::exists(scratch.work() / "file_id.diz"));
}

TEST_F(ZipEndToEnd, MissingMemberWritesNothing) {
  writeDatedFile(source, "README", "text", 1994, 3, 14);
  const fs::path archive = zipOf({"README"});
  const ProgramOutcome run =
      runDosarc({"PKUNZIP", "-E", archive.string(), "DESC.SDI"}, scratch.work());
  expectFailureLeftNothing(run, scratch.work());
}

TEST_F(ZipEndToEnd, AddReplacesEveryCaseVariantAndKeepsTheRest) {
  writeDatedFile(source, "file_id.diz", "old lower", 1990, 1, 1);
  writeDatedFile(source, "README", "keep me", 1990, 1, 1);
  writeDatedFile(source, "sub/FILE_ID.DIZ", "nested", 1990, 1, 1);
  const fs::path archive = zipOf({"file_id.diz", "README", "sub/FILE_ID.DIZ"});
  writeDatedFile(source, "FILE_ID.DIZ", "old upper", 1990, 1, 1);
  // A second zip run adds an uppercase root member beside the lowercase one, so the add has two
  // case variants to replace.
  ASSERT_EQ(runTool({"zip", "-q", "-X", archive.string(), "FILE_ID.DIZ"}, source).status, 0);
  // An unusual mode, so the later check shows the archive's permissions were carried over.
  ASSERT_EQ(::chmod(archive.c_str(), 0640), 0);
  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description\r\n", 1996, 6, 6);

  const ProgramOutcome run =
      runDosarc({"PKZIP", "-A", archive.string(), added.string()}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(runTool({"unzip", "-tq", archive.string()}, scratch.root()).status, 0);
  EXPECT_EQ(runTool({"unzip", "-Z1", archive.string()}, scratch.root()).out,
            "README\nsub/FILE_ID.DIZ\nFILE_ID.DIZ\n");
  EXPECT_EQ(runTool({"unzip", "-p", archive.string(), "FILE_ID.DIZ"}, scratch.root()).out,
            "new description\r\n");
  EXPECT_EQ(fs::status(archive).permissions(), fs::perms(0640));
  const ProgramOutcome listing = runDosarc({"PKUNZIP", "-V", archive.string()}, scratch.work());
  EXPECT_EQ(readListing(ListingKind::kZip, listing.out).dateKeys.back(), "960606");
  // The add writes nothing into the work directory.
  EXPECT_TRUE(fs::is_empty(scratch.work()));
}

TEST_F(ZipEndToEnd, EncryptedArchiveIsLeftUntouched) {
  writeDatedFile(source, "SECRET.TXT", "hidden", 1994, 3, 14);
  const fs::path archive = scratch.root() / "LOCKED.ZIP";
  // `-P` makes zip encrypt the member with a password, which the add and the extract must both
  // refuse.
  ASSERT_EQ(runTool({"zip", "-q", "-P", "pw", archive.string(), "SECRET.TXT"}, source).status, 0);
  const std::string before = readHostFile(archive);
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "x", 1996, 6, 6);

  const ProgramOutcome add =
      runDosarc({"PKZIP", "-A", archive.string(), added.string()}, scratch.work());
  EXPECT_NE(add.status, 0);
  // A failed add must leave every byte of the archive as it was.
  EXPECT_EQ(readHostFile(archive), before);
  const ProgramOutcome extract =
      runDosarc({"PKUNZIP", "-E", archive.string(), "SECRET.TXT"}, scratch.work());
  expectFailureLeftNothing(extract, scratch.work());
}

// The member lines of kPythonDigests but those of root FILE_ID.DIZ members, in any case.
std::vector<std::string> otherMembers(const std::string& digests) {
  std::vector<std::string> lines = linesOf(digests);
  std::erase_if(lines, [](const std::string& line) {
    // Each line is "name digest", so the text before the last space is the name. For example
    // "file_id.diz 3f…" is dropped, but "sub/FILE_ID.DIZ 3f…" is kept.
    return strcasecmp(line.substr(0, line.rfind(' ')).c_str(), "FILE_ID.DIZ") == 0;
  });
  return lines;
}

// Every shape of ZIP archive that uploaders' packers make takes an add: the result tests whole
// with unzip and 7-Zip, every other member reads back byte for byte as before, the new
// FILE_ID.DIZ holds its text, and the archive keeps its permissions and its date to the
// nanosecond.
TEST_F(ZipEndToEnd, AddsToEveryShapeUploadersMake) {
  fs::create_directories(source);
  writeZipSources(source);
  const std::string digests(kPythonDigests);
  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description\r\n", 1996, 6, 6);
  const std::string newDigest =
      runTool({"sha256sum", added.string()}, scratch.root()).out.substr(0, 64);

  for (const ZipShape& shape : zipShapes()) {
    SCOPED_TRACE(shape.what);
    const fs::path archive = scratch.root() / (shape.stem + ".ZIP");
    ASSERT_EQ(runTool({"sh", "-c", zipCommand(shape, archive)}, source).status, 0);
    ::chmod(archive.c_str(), 0640);
    setLocalTime(archive, 1994, 3, 14, 15, 9, 26);
    // An odd nanosecond count is added, so the check after the add shows the archive's time was
    // restored to the nanosecond, not just to the second.
    const auto date = fs::last_write_time(archive) + std::chrono::nanoseconds(535897932);
    fs::last_write_time(archive, date);
    // The digest script gets the archive path as its argument and prints one "name digest" line
    // per member.
    const ProgramOutcome before = runTool({"python3", "-c", digests, archive.string()}, source);
    ASSERT_EQ(before.status, 0) << before.err;

    const ProgramOutcome run =
        runDosarc({"PKZIP", "-A", archive.string(), added.string()}, scratch.work());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(runTool({"unzip", "-tq", archive.string()}, scratch.root()).status, 0);
    EXPECT_EQ(runTool({"7zz", "t", archive.string()}, scratch.root()).status, 0);
    const ProgramOutcome after = runTool({"python3", "-c", digests, archive.string()}, source);
    ASSERT_EQ(after.status, 0) << after.err;
    std::vector<std::string> expected = otherMembers(before.out);
    // The replaced member is expected once, at the end, with the added file's digest.
    expected.push_back("FILE_ID.DIZ " + newDigest);
    EXPECT_EQ(linesOf(after.out), expected);
    EXPECT_EQ(fs::last_write_time(archive), date);
    EXPECT_EQ(fs::status(archive).permissions(), fs::perms(0640));
  }
  // Checks that no temporary entry named with the `.dosarc-` prefix is left in the scratch tree.
  for (const std::string& entry : scratch.tree()) {
    EXPECT_FALSE(entry.starts_with(".dosarc-")) << entry;
  }
}

}  // namespace
}  // namespace dosarc
