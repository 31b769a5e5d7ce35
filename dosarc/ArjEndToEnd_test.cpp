// ARJ command lines run through the dosarc program, on archives made by arj and on samples.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dosarc/testing/KindFixtures.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

class ArjEndToEnd : public testing::Test {
 protected:
  // An archive of the named files below `source`, made by arj with the given switches.
  fs::path arjOf(const std::vector<std::string>& names,
                 const std::vector<std::string>& switches = {}) {
    // The path is the same on every call, so a test that builds a second archive removes the first
    // one beforehand.
    const fs::path archive = scratch.root() / "T.ARJ";
    std::vector<std::string> command = {"arj", "a", "-i", "-y"};
    command.insert(command.end(), switches.begin(), switches.end());
    command.push_back(archive.string());
    command.insert(command.end(), names.begin(), names.end());
    // EXPECT rather than ASSERT: a failed arj run is reported, and the test still gets the path.
    EXPECT_EQ(runTool(command, source).status, 0);
    return archive;
  }

  // scratch is declared before source, whose initializer uses it; members are initialized in
  // declaration order.
  Scratch scratch;
  fs::path source = scratch.root() / "src";
};

// arj on Linux keeps Unix times unless told -2d; both must list as the files' dates.
TEST_F(ArjEndToEnd, ListsUnixAndDosStampedMembersWithTheirDates) {
  writeDatedFile(source, "A.TXT", "alpha", 1993, 7, 23);
  writeDatedFile(source, "B.TXT", "beta", 1992, 1, 2);
  for (const std::vector<std::string>& switches :
       {std::vector<std::string>{}, std::vector<std::string>{"-2d"}}) {
    fs::remove(scratch.root() / "T.ARJ");
    const fs::path archive = arjOf({"A.TXT", "B.TXT"}, switches);
    const ProgramOutcome run = runDosarc({"ARJ", "L", archive.string()}, scratch.work());
    ASSERT_EQ(run.status, 0) << run.err;
    const ListingReading reading = readListing(ListingKind::kArj, run.out);
    EXPECT_TRUE(reading.everyLineEndsInCrLf);
    EXPECT_EQ(reading.count, 2);
    // Dates are read as yymmdd in archive order: 1993-07-23 gives "930723". This must hold both
    // with and without -2d.
    EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"930723", "920102"}))
        << testing::PrintToString(switches) << "\n"
        << run.out;
  }
}

TEST_F(ArjEndToEnd, ExtractsTheRootMemberInAnyCase) {
  writeDatedFile(source, "file_id.diz", "root description", 1994, 3, 14);
  // The nested FILE_ID.DIZ matches the name exactly but is not at the root. The root "file_id.diz"
  // must be chosen in spite of its case.
  writeDatedFile(source, "sub/FILE_ID.DIZ", "nested", 1995, 1, 1);
  const fs::path archive = arjOf({"file_id.diz", "sub/FILE_ID.DIZ"});

  const ProgramOutcome run =
      runDosarc({"ARJ", "E", "-e", archive.string(), "FILE_ID.DIZ"}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "root description");
  EXPECT_EQ(modificationTime(scratch.work() / "FILE_ID.DIZ"),
            modificationTime(source / "file_id.diz"));
  // The extracted file carries the name as typed on the command line, not the stored lower-case
  // one.
  EXPECT_EQ(fs::directory_iterator(scratch.work())->path().filename(), "FILE_ID.DIZ");
}

// dosarc reads stored members itself rather than through arj. Whatever the member's header and
// the archive's say, a member comes out as arj extracts it, or counts as absent where arj holds it
// back, where its size or CRC is wrong, or where it is encrypted, split or too large.
TEST_F(ArjEndToEnd, StoredMembersComeOutAsArjExtractsThemOrNotAtAll) {
  writeDatedFile(source, "FILE_ID.DIZ", "A stored description\r\n", 1994, 3, 14);
  // 70 KiB is 71680 bytes, above the 64 KiB kMaxMemberBytes.
  writeHostFile(source / "FLOOD.BIN", std::string(70 * 1024, 'A'));  // more than 64 KiB
  // -m0 stores both members, so dosarc reads them itself instead of running arj.
  const fs::path archive = arjOf({"FILE_ID.DIZ", "FLOOD.BIN"}, {"-m0"});
  const std::string stored = readHostFile(archive);
  using Change = std::function<void(std::string&)>;
  struct Case {
    std::string what;
    Change mainHeader;  // of the archive; none when empty
    Change member;      // of the extracted member's header; none when empty
    bool comesOut;
    std::string name = "FILE_ID.DIZ";
  };
  // Changes of a basic header: offset 2 the version to extract, 4 the flags, 6 the file type,
  // 16 the original size, 20 the CRC-32, 28 and 29 a member's chapters, 29 the archive's last one.
  const auto set = [](std::size_t at, char value) -> Change {
    return [=](std::string& basic) { basic[at] = value; };
  };
  const auto mark = [](std::size_t at, char bits) -> Change {
    return [=](std::string& basic) { basic[at] = static_cast<char>(basic[at] | bits); };
  };
  const auto setU32 = [](std::size_t at, std::uint32_t value) -> Change {
    return [=](std::string& basic) { putU32(basic, at, value); };
  };
  const auto chapters = [](char chapter) -> Change {
    return [=](std::string& basic) { basic[28] = basic[29] = chapter; };
  };
  // 22 is the length of "A stored description\r\n", the true size of FILE_ID.DIZ.
  const std::uint32_t size = 22;
  // Version byte 11 still comes out and 12 does not. A member whose chapters equal the archive's
  // last chapter (2) comes out; one in chapter 1 is held back.
  const Case cases[] = {
      {"as arj stored it", {}, {}, true},
      {"marked as text", {}, set(6, 1), true},
      {"for arj 3.10 itself", {}, set(2, 11), true},
      {"for a newer ARJ", {}, set(2, 12), false},
      {"in the last chapter", set(29, 2), chapters(2), true},
      {"in an earlier chapter", set(29, 2), chapters(1), false},
      {"in an archive of an ANSI code page", mark(4, 0x02), {}, false},
      {"in an archive with a security envelope", mark(4, 0x40), {}, false},
      {"garbled", {}, mark(4, 0x01), false},
      {"continued in another volume", {}, mark(4, 0x04), false},
      {"declaring fewer bytes than it holds", {}, setU32(16, size - 1), false},
      {"declaring more bytes than it holds", {}, setU32(16, size + 1), false},
      {"with another CRC", {}, setU32(20, 0x12345678), false},
      {"holding more than 64 KiB, declaring 100 bytes", {}, setU32(16, 100), false, "FLOOD.BIN"},
  };
  const fs::path byArj = scratch.root() / "arj";
  for (const Case& change : cases) {
    SCOPED_TRACE(change.what);
    // The work directory is emptied per case, so expectFailureLeftNothing judges only this run.
    fs::remove_all(scratch.work());
    fs::create_directory(scratch.work());
    std::string bytes = stored;
    if (change.mainHeader) {
      bytes = patchArjHeader(bytes, 0, change.mainHeader);
    }
    if (change.member) {
      // Member index 0 is FILE_ID.DIZ and 1 is FLOOD.BIN, in the order arjOf added them.
      bytes = patchArjMember(bytes, change.name == "FILE_ID.DIZ" ? 0 : 1, change.member);
    }
    writeHostFile(archive, bytes);
    const ProgramOutcome run =
        runDosarc({"ARJ", "E", "-e", archive.string(), change.name}, scratch.work());
    if (!change.comesOut) {
      expectFailureLeftNothing(run, scratch.work());
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    // For each case that comes out, the real arj extracts the same patched bytes into a fresh
    // directory, and both results must match byte for byte.
    fs::remove_all(byArj);
    fs::create_directories(byArj);
    ASSERT_EQ(runTool({"arj", "e", "-y", "-i", archive.string(), change.name}, byArj).status, 0);
    EXPECT_EQ(readHostFile(scratch.work() / change.name), readHostFile(byArj / change.name));
  }
}

TEST_F(ArjEndToEnd, AddReplacesEveryCaseVariantAndArjAgrees) {
  writeDatedFile(source, "FILE_ID.DIZ", "old upper", 1990, 1, 1);
  writeDatedFile(source, "file_id.diz", "old lower", 1990, 1, 1);
  writeDatedFile(source, "README", "keep me", 1990, 1, 1);
  writeDatedFile(source, "sub/FILE_ID.DIZ", "nested", 1990, 1, 1);
  // Both root case variants must go, while README and the nested sub/FILE_ID.DIZ stay. That leaves
  // three members once the new one is added.
  const fs::path archive = arjOf({"FILE_ID.DIZ", "file_id.diz", "README", "sub/FILE_ID.DIZ"});
  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description", 1996, 6, 6);

  const ProgramOutcome run =
      runDosarc({"ARJ", "A", "-e", archive.string(), added.string()}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  // arj and 7zz each test the result independently of dosarc's own reader.
  EXPECT_EQ(runTool({"arj", "t", "-i", archive.string()}, scratch.root()).status, 0);
  EXPECT_EQ(runTool({"7zz", "t", archive.string()}, scratch.root()).status, 0);
  const ProgramOutcome listing = runDosarc({"ARJ", "L", archive.string()}, scratch.work());
  const ListingReading reading = readListing(ListingKind::kArj, listing.out);
  EXPECT_EQ(reading.count, 3) << listing.out;
  // The added member is listed last, with its file date 1996-06-06 read as "960606".
  EXPECT_EQ(reading.dateKeys.back(), "960606");

  const ProgramOutcome extract =
      runDosarc({"ARJ", "E", "-e", archive.string(), "FILE_ID.DIZ"}, scratch.work());
  ASSERT_EQ(extract.status, 0) << extract.err;
  EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "new description");
}

TEST_F(ArjEndToEnd, EncryptedArchiveIsLeftUntouched) {
  writeDatedFile(source, "SECRET.TXT", "hidden", 1994, 3, 14);
  // -g sets a password, which makes the member encrypted.
  const fs::path archive = arjOf({"SECRET.TXT"}, {"-gpw"});
  const std::string before = readHostFile(archive);
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "x", 1996, 6, 6);

  // The add must fail and leave the bytes as they were. Extracting the encrypted member must also
  // fail and write nothing.
  EXPECT_NE(runDosarc({"ARJ", "A", "-e", archive.string(), added.string()}, scratch.work()).status,
            0);
  EXPECT_EQ(readHostFile(archive), before);
  expectFailureLeftNothing(
      runDosarc({"ARJ", "E", "-e", archive.string(), "SECRET.TXT"}, scratch.work()),
      scratch.work());
}

TEST(ArjSamples, ExtractsEveryMethod) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  const fs::path samples = samplesFolder() / "unarc-rs" / "arj";
  // The reference content comes from unar on the stored sample. Each compressed-method sample must
  // give the same 11357 bytes.
  const std::string expected =
      runTool({"unar", "-q", "-o", "-", (samples / "stored.arj").string()}, scratch.root()).out;
  ASSERT_EQ(expected.size(), 11357u);
  for (const char* sample :
       {"stored.arj", "method1.arj", "method2.arj", "method3.arj", "method4.arj"}) {
    const ProgramOutcome run =
        runDosarc({"ARJ", "E", "-e", (samples / sample).string(), "license"}, scratch.work());
    ASSERT_EQ(run.status, 0) << sample << ": " << run.err;
    EXPECT_EQ(readHostFile(scratch.work() / "license"), expected) << sample;
    // The file is removed so the next sample's extract does not meet an existing "license".
    fs::remove(scratch.work() / "license");
  }
}

TEST(ArjSamples, DamagedEncryptedOrSplitMembersCountAsAbsent) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  const fs::path samples = samplesFolder() / "unarc-rs" / "arj";
  // The three samples cover a wrong CRC-32, an encrypted member and a member split across volumes.
  for (const auto& [sample, member] :
       {std::pair{"wrongcrc32.arj", "LICENSE"}, std::pair{"license_crypted.arj", "LICENSE"},
        std::pair{"multi/test_file.arj", "TEST.ICY"}}) {
    expectFailureLeftNothing(
        runDosarc({"ARJ", "E", "-e", (samples / sample).string(), member}, scratch.work()),
        scratch.work());
  }
}

TEST(ArjSamples, AddRefusesEncryptedAndMultiVolumeArchives) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "x", 1996, 6, 6);
  for (const char* sample : {"license_crypted.arj", "multi/test_file.arj"}) {
    const fs::path copy = scratch.root() / "COPY.ARJ";
    // Each sample is added to through a copy, so the samples stay unchanged. overwrite_existing
    // lets the loop reuse COPY.ARJ.
    fs::copy_file(samplesFolder() / "unarc-rs" / "arj" / sample, copy,
                  fs::copy_options::overwrite_existing);
    const std::string before = readHostFile(copy);
    EXPECT_NE(runDosarc({"ARJ", "A", "-e", copy.string(), added.string()}, scratch.work()).status,
              0)
        << sample;
    EXPECT_EQ(readHostFile(copy), before) << sample;
  }
}

// arj keeps the names of a dual-name archive (arj a -hf1) where neither it nor we read a member
// it adds: such an archive takes no add.
TEST_F(ArjEndToEnd, DualNameArchiveIsLeftUntouched) {
  writeDatedFile(source, "README", "keep me", 1990, 1, 1);
  const fs::path archive = arjOf({"README"}, {"-hf1"});
  const std::string before = readHostFile(archive);
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "x", 1996, 6, 6);

  const ProgramOutcome run =
      runDosarc({"ARJ", "A", "-e", archive.string(), added.string()}, scratch.work());
  EXPECT_NE(run.status, 0);
  // The refusal names its reason: arjWriteAdded's message mentions dual names.
  EXPECT_NE(run.err.find("dual names"), std::string::npos) << run.err;
  EXPECT_EQ(readHostFile(archive), before);
}

// Ctrl-C reaches every process of the job. dosarc lets the archiver go but finishes its own
// command first, so that no copy of the archive stays behind.
TEST_F(ArjEndToEnd, AnInterruptLeavesNoTemporaryCopyBehind) {
  writeDatedFile(source, "README", "keep me", 1990, 1, 1);
  const fs::path archive = arjOf({"README"});
  const std::string before = readHostFile(archive);
  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description", 1996, 6, 6);
  // An arj that is interrupted together with dosarc, its parent.
  const fs::path tools = scratch.root() / "tools";
  fs::create_directories(tools);
  writeHostFile(tools / "arj", "#!/bin/sh\nkill -INT $PPID\nsleep 0.2\nexit 130\n");
  // owner_all includes execute, so the script can be run as a program.
  fs::permissions(tools / "arj", fs::perms::owner_all);
  const fs::path temporary = scratch.root() / "tmp";
  fs::create_directories(temporary);
  std::vector<std::string> environment = quillet::testing::toolEnvironment();
  for (std::string& variable : environment) {
    if (variable.starts_with("PATH=")) {
      variable.insert(5, tools.string() + ":");
    }
  }
  // A fresh TMPDIR lets the check below prove that the private temporary directory was removed
  // despite the interrupt.
  environment.push_back("TMPDIR=" + temporary.string());

  const ProgramOutcome run =
      runDosarc({"ARJ", "A", "-e", archive.string(), added.string()}, scratch.work(), environment);
  EXPECT_NE(run.status, 0);
  // Besides the empty temporary directory, the archive must keep its bytes and the work directory
  // must stay empty.
  EXPECT_TRUE(fs::is_empty(temporary));
  EXPECT_EQ(readHostFile(archive), before);
  EXPECT_TRUE(fs::is_empty(scratch.work()));
}

}  // namespace
}  // namespace dosarc
