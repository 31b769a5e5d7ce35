// ARC command lines run through the dosarc program, on archives made by arc and by our writer,
// and on genuine ARC and PAK samples.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ArcStoredMember.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

// Each test gets its own Scratch. source must stay declared after scratch, because its initializer
// calls scratch.root(), and members are initialized in declaration order.
class ArcEndToEnd : public testing::Test {
 protected:
  // Runs arc in source, so the given names are relative to it. The archive is always T.ARC in the
  // scratch root. EXPECT is used rather than ASSERT because gtest's ASSERT cannot be used in a
  // function that returns a value.
  fs::path arcOf(const std::vector<std::string>& names) {
    const fs::path archive = scratch.root() / "T.ARC";
    std::vector<std::string> command = {"arc", "a", archive.string()};
    command.insert(command.end(), names.begin(), names.end());
    EXPECT_EQ(runTool(command, source).status, 0);
    return archive;
  }

  Scratch scratch;
  fs::path source = scratch.root() / "src";
};

// Concatenates text the given number of times, so repeated("ab", 3) is "ababab". Zero or a
// negative count gives an empty string.
std::string repeated(std::string_view text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) {
    result += text;
  }
  return result;
}

// The date keys come out as YYMMDD in the order A, B, C: B is older than A, yet it is listed
// second.
TEST_F(ArcEndToEnd, ListsCountAndMemberDatesInArcColumns) {
  writeDatedFile(source, "A.TXT", "alpha", 1993, 7, 23);
  writeDatedFile(source, "B.TXT", "beta", 1992, 1, 2);
  writeDatedFile(source, "C.TXT", "gamma", 1992, 12, 31);
  const fs::path archive = arcOf({"A.TXT", "B.TXT", "C.TXT"});

  const ProgramOutcome run = runDosarc({"ARC", "L", archive.string()}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  const ListingReading reading = readListing(ListingKind::kArc, run.out);
  EXPECT_TRUE(reading.everyLineEndsInCrLf);
  EXPECT_EQ(reading.count, 3);
  EXPECT_EQ(reading.dateKeys, (std::vector<std::string>{"930723", "920102", "921231"}));
}

// arc crunches the repetitive member; unar takes it back.
TEST_F(ArcEndToEnd, ExtractsStoredAndCompressedMembersInAnyCase) {
  // 40 copies of a 27-byte line give 1080 bytes of repetitive text.
  const std::string text = repeated("a line of the description\r\n", 40);
  // Files are stored under lower-case names and asked for in upper case, so the lookup must ignore
  // case. Each output is read back under the requested name.
  writeDatedFile(source, "file_id.diz", text, 1994, 3, 14);
  writeDatedFile(source, "desc.sdi", "x", 1994, 3, 15);
  const fs::path archive = arcOf({"file_id.diz", "desc.sdi"});

  for (const auto& [name, content] :
       {std::pair{"FILE_ID.DIZ", text}, std::pair{"DESC.SDI", std::string("x")}}) {
    const ProgramOutcome run = runDosarc({"ARC", "E", archive.string(), name}, scratch.work());
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(readHostFile(scratch.work() / name), content);
  }
  EXPECT_EQ(modificationTime(scratch.work() / "FILE_ID.DIZ"),
            modificationTime(source / "file_id.diz"));
}

// The archive holds file_id.diz and FILE_ID.DIZ is added. Expecting a count of 2 with the new date
// last shows that the lower-case member was replaced, not kept beside the new one.
TEST_F(ArcEndToEnd, AddReplacesEveryCaseVariantKeepsModeAndReadersAgree) {
  writeDatedFile(source, "file_id.diz", "old lower", 1990, 1, 1);
  writeDatedFile(source, "README", repeated("keep me ", 100), 1990, 1, 1);
  const fs::path archive = arcOf({"file_id.diz", "README"});
  ASSERT_EQ(::chmod(archive.c_str(), 0644), 0);
  const fs::path added =
      writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new description", 1996, 6, 6);

  const ProgramOutcome run =
      runDosarc({"ARC", "A", archive.string(), added.string()}, scratch.work());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::status(archive).permissions(), fs::perms(0644));
  // Two other readers, nomarch and lsar, must accept the rewritten archive. Passing means a zero
  // status and, for nomarch, no "fail" anywhere in its test output.
  const ProgramOutcome test = runTool({"nomarch", "-t", archive.string()}, scratch.root());
  EXPECT_EQ(test.status, 0);
  EXPECT_EQ(test.out.find("fail"), std::string::npos) << test.out;
  EXPECT_EQ(runTool({"nomarch", "-pU", archive.string(), "FILE_ID.DIZ"}, scratch.root()).out,
            "new description");
  EXPECT_EQ(runTool({"lsar", "-t", archive.string()}, scratch.root()).status, 0);
  const ListingReading reading =
      readListing(ListingKind::kArc, runDosarc({"ARC", "L", archive.string()}, scratch.work()).out);
  EXPECT_EQ(reading.count, 2);
  EXPECT_EQ(reading.dateKeys.back(), "960606");
}

// "LONGER_NAME.DIZ" has 15 characters, more than the ARC header's 13-byte name field holds. The
// add must fail and leave the archive's bytes unchanged.
TEST_F(ArcEndToEnd, NameLongerThanAnArcHeaderHoldsIsRefused) {
  writeDatedFile(source, "README", "text", 1990, 1, 1);
  const fs::path archive = arcOf({"README"});
  const std::string before = readHostFile(archive);
  const fs::path added = writeDatedFile(scratch.root(), "LONGER_NAME.DIZ", "x", 1996, 6, 6);
  EXPECT_NE(runDosarc({"ARC", "A", archive.string(), added.string()}, scratch.work()).status, 0);
  EXPECT_EQ(readHostFile(archive), before);
}

// PAK archives begin like ARC archives: quillet sends them ARC commands as often as PAK ones.
TEST(ArcSamples, ExtractsEveryArcAndPakMethodWholeThroughBothCommands) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  const fs::path samples = samplesFolder() / "unarc-rs";
  const std::string expected = sampleLicenseText();
  struct Case {
    const char* archiver;
    const char* sample;
  };
  // ARC samples are run through ARC only and PAK samples through both commands: 4 + 4 × 2 = 12
  // extractions.
  std::vector<Case> cases;
  for (const char* sample :
       {"arc/store.arc", "arc/crunch.arc", "arc/crunch2.arc", "arc/squashed.arc"}) {
    cases.push_back({"ARC", sample});
  }
  for (const char* sample : {"pak/license.pak", "pak/license_crunched.pak",
                             "pak/license_squashed.pak", "pak/license_crushed.pak"}) {
    cases.push_back({"ARC", sample});
    cases.push_back({"PAK", sample});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.archiver) + " " + c.sample);
    const ProgramOutcome run =
        runDosarc({c.archiver, "E", (samples / c.sample).string(), "LICENSE"}, scratch.work());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readHostFile(scratch.work() / "LICENSE"), expected);
    // Removing the output keeps a leftover file from satisfying the next case.
    fs::remove(scratch.work() / "LICENSE");
  }
}

TEST(ArcSamples, PakListingPutsCountAndDatesInPakColumns) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  for (const char* sample : {"license.pak", "license_crushed.pak"}) {
    const ProgramOutcome run = runDosarc(
        {"PAK", "L", (samplesFolder() / "unarc-rs" / "pak" / sample).string()}, scratch.work());
    ASSERT_EQ(run.status, 0) << run.err;
    const ListingReading reading = readListing(ListingKind::kPak, run.out);
    EXPECT_TRUE(reading.everyLineEndsInCrLf);
    EXPECT_EQ(reading.count, 1) << run.out;
    EXPECT_EQ(reading.dateKeys, std::vector<std::string>{"251216"}) << run.out;
  }
}

// A CRC mismatch is all that shows a damaged or encrypted ARC member. A distilled member whose
// data was changed fails in our decoder or at its CRC.
TEST(ArcSamples, MembersFailingTheirCrcCountAsAbsent) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  // Flipping bit 0x10 of byte 2000 alters the distilled sample while leaving its headers to parse.
  const fs::path forged = scratch.root() / "FORGED.PAK";
  std::string distilled = readHostFile(samplesFolder() / "unarc-rs" / "pak" / "license.pak");
  distilled[2000] = static_cast<char>(distilled[2000] ^ 0x10);
  writeHostFile(forged, distilled);
  for (const fs::path& archive :
       {samplesFolder() / "unarc-rs" / "arc" / "wrongcrc16.arc",
        samplesFolder() / "unarc-rs" / "arc" / "license_cypted.arc", forged}) {
    expectFailureLeftNothing(runDosarc({"ARC", "E", archive.string(), "LICENSE"}, scratch.work()),
                             scratch.work());
  }
}

// Distilled members get their first PAK A as the crushed ones do: the members and the trailer
// stay, and lsar reads the result (it fails distilled members on its own, which is unar's bug).
TEST(ArcSamples, AddToPakKeepsItsTrailerAndMembers) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "description", 1996, 6, 6);
  // The crushed sample comes first, then the distilled one. Each gets a fresh copy that overwrites
  // the last.
  for (const char* sample : {"license_crushed.pak", "license.pak"}) {
    SCOPED_TRACE(sample);
    const fs::path copy = scratch.root() / "COPY.PAK";
    fs::copy_file(samplesFolder() / "unarc-rs" / "pak" / sample, copy,
                  fs::copy_options::overwrite_existing);
    // Sets the copy's mode to owner read and write, whatever mode the sample has.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    const std::string before = readHostFile(copy);
    // The trailer is whatever follows the last 1A 00, which is why rfind is used. With no trailer
    // it is empty and the later check passes trivially.
    const std::string trailer = before.substr(before.rfind(std::string("\x1A\x00", 2)) + 2);

    // The same file is added twice, first by PAK and then by ARC. The second add replaces the
    // first, so the listing must still count 2 members.
    for (const char* archiver : {"PAK", "ARC"}) {
      const ProgramOutcome run =
          runDosarc({archiver, "A", copy.string(), added.string()}, scratch.work());
      ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string after = readHostFile(copy);
    EXPECT_EQ(after.substr(after.size() - trailer.size()), trailer);
    const ProgramOutcome test = runTool({"lsar", "-t", copy.string()}, scratch.root());
    EXPECT_NE(test.out.find("FILE_ID.DIZ... OK."), std::string::npos) << test.out;
    EXPECT_EQ(
        readListing(ListingKind::kPak, runDosarc({"PAK", "L", copy.string()}, scratch.work()).out)
            .count,
        2);
    // EXPECT is used so that a failure on one member still lets the other be tried. Both outputs
    // are compared afterwards.
    for (const char* name : {"LICENSE", "FILE_ID.DIZ"}) {
      const ProgramOutcome extract = runDosarc({"PAK", "E", copy.string(), name}, scratch.work());
      EXPECT_EQ(extract.status, 0) << name << ": " << extract.err;
    }
    EXPECT_EQ(readHostFile(scratch.work() / "LICENSE"), sampleLicenseText());
    EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "description");
    fs::remove(scratch.work() / "LICENSE");
    fs::remove(scratch.work() / "FILE_ID.DIZ");
  }
}

}  // namespace
}  // namespace dosarc
