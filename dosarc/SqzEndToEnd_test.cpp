// SQZ command lines run through the dosarc program, on the genuine samples and on archives of our
// own writer. No other program reads SQZ: adds are checked by the decode library's reader, which
// checks every header checksum, and by the members' CRCs.

#include <gtest/gtest.h>

#include "dosarc/decode/Bytes.h"
#include "dosarc/decode/Checksums.h"
#include "dosarc/decode/SqzReader.h"
#include "dosarc/testing/KindFixtures.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

// The exact bytes expected from insertOffset to the end after an add. The length is given because
// the literal holds NULs, and without it the string would stop at the first one.
const std::string kClosingBlocks("\x03\x05\x00HLSQZ\x00", 9);
// The archive flags byte that archiveWithFlags overwrites.
constexpr std::size_t kFlagsOffset = 7;

fs::path sample(const std::string& name) {
  return samplesFolder() / "unarc-rs" / "sqz" / name;
}

// A copy of a sample whose member "..\LICENSE" is renamed "___LICENSE", at the root.
fs::path atTheRoot(const fs::path& directory, const std::string& name) {
  // "___" is as long as "..\", so no offset in the copy shifts.
  return changedSample(directory, "sqz/" + name, [](std::string& bytes) {
    patchSqzMember(bytes, kFirstSqzMember,
                   [](std::string& fields) { fields.replace(fields.find("..\\"), 3, "___"); });
  });
}

// On failure this records the error and returns an empty listing, so the test fails on its sizes
// instead of aborting inside value().
decode::SqzListing wholeListing(const std::string& bytes) {
  const std::optional<decode::SqzListing> listing = decode::listSqz(decode::asBytes(bytes));
  EXPECT_TRUE(listing && listing->complete);
  return listing.value_or(decode::SqzListing{});
}

class SqzEndToEnd : public testing::Test {
 protected:
  ProgramOutcome sqz(const std::string& verb, const fs::path& archive,
                     const std::string& name = "") {
    std::vector<std::string> arguments = {"SQZ", verb, archive.string()};
    // Listing takes no member name, so the argument is left out when it is empty.
    if (!name.empty()) {
      arguments.push_back(name);
    }
    return runDosarc(arguments, scratch.work());
  }

  // Extracts `name` and hands back its content, leaving the work directory empty again.
  std::string extracted(const fs::path& archive, const std::string& name) {
    const ProgramOutcome run = sqz("E", archive, name);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string content = readHostFile(scratch.work() / name);
    // The extracted file is removed so that later runs and expectFailureLeftNothing see an empty
    // work directory.
    fs::remove(scratch.work() / name);
    return content;
  }

  fs::path archiveWithFlags(std::uint8_t flags) {
    const fs::path archive = scratch.root() / "FLAGGED.SQZ";
    makeSqz(archive, {{"FILE_ID.DIZ", "inside"}});
    std::string bytes = readHostFile(archive);
    // Only this byte changes; for example, 0x07 keeps the DOS layout bits and adds the security
    // envelope.
    bytes[kFlagsOffset] = static_cast<char>(flags);
    writeHostFile(archive, bytes);
    return archive;
  }

  Scratch scratch;
  // Kept outside the work directory, so extractions there never collide with the file being added.
  const fs::path added = writeDatedFile(scratch.root() / "new", "FILE_ID.DIZ", "new", 1996, 6, 6);
};

TEST_F(SqzEndToEnd, ListsEverySampleInSqzColumns) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  for (const char* name : {"store.sqz", "license_m1.sqz", "license_m2.sqz", "license_m3.sqz",
                           "license_m4.sqz", "wrongcrc.sqz"}) {
    SCOPED_TRACE(name);
    const ProgramOutcome run = sqz("L", sample(name));
    ASSERT_EQ(run.status, 0) << run.err;
    const ListingReading reading = readListing(ListingKind::kSqz, run.out);
    EXPECT_TRUE(reading.everyLineEndsInCrLf);
    // Each sample holds exactly one member.
    EXPECT_EQ(reading.count, 1) << run.out;
    EXPECT_EQ(reading.dateKeys, std::vector<std::string>{"240516"}) << run.out;
  }
}

TEST_F(SqzEndToEnd, ExtractsEveryMethodWhole) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const std::string expected = sampleLicenseText();
  for (const char* name :
       {"license_m1.sqz", "license_m2.sqz", "license_m3.sqz", "license_m4.sqz"}) {
    EXPECT_EQ(extracted(sample(name), "LICENSE"), expected) << name;
  }
  // store.sqz's only member lies outside the root, so it is renamed before it can be extracted.
  EXPECT_EQ(extracted(atTheRoot(scratch.root(), "store.sqz"), "___LICENSE"), expected);
  // Asking in lowercase still finds "LICENSE", and the file is written under the name asked for,
  // with the member's date.
  ASSERT_EQ(sqz("E", sample("license_m1.sqz"), "license").status, 0);
  EXPECT_EQ(modificationTime(scratch.work() / "license"), 1715900906);
}

TEST_F(SqzEndToEnd, MembersOutsideTheRootOrFailingTheirCrcCountAsAbsent) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  // Fails because the member is "..\LICENSE", which is not at the root.
  expectFailureLeftNothing(sqz("E", sample("store.sqz"), "LICENSE"), scratch.work());
  // The renamed member lies at the root, so the failure can only come from its wrong CRC.
  expectFailureLeftNothing(sqz("E", atTheRoot(scratch.root(), "wrongcrc.sqz"), "___LICENSE"),
                           scratch.work());
}

// The new member goes in before the closing blocks, stored, with its header checksum and CRC-32;
// the second add replaces what the first put in.
TEST_F(SqzEndToEnd, AddToEverySampleKeepsItsMembersAndClosingBlocks) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  for (const char* name : {"store.sqz", "license_m1.sqz", "license_m4.sqz"}) {
    SCOPED_TRACE(name);
    const fs::path copy = scratch.root() / name;
    fs::copy_file(sample(name), copy);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
    // The second add must replace the member the first one put in, not sit beside it.
    for (int round = 0; round < 2; ++round) {
      const ProgramOutcome run = sqz("A", copy, added.string());
      ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string bytes = readHostFile(copy);
    const decode::SqzListing listing = wholeListing(bytes);
    // The sample's own member plus a single FILE_ID.DIZ, even after two adds.
    ASSERT_EQ(listing.members.size(), 2u);
    const decode::SqzMember& member = listing.members[1];
    EXPECT_EQ(member.name, "FILE_ID.DIZ");
    EXPECT_EQ(member.method, 0);
    EXPECT_EQ(member.originalSize, 3u);
    EXPECT_EQ(member.crc32, decode::crc32("new"));
    EXPECT_EQ(bytes.substr(member.dataOffset, member.packedSize), "new");
    EXPECT_EQ(bytes.substr(listing.insertOffset), kClosingBlocks);
    EXPECT_EQ(readListing(ListingKind::kSqz, sqz("L", copy).out).count, 2);
    EXPECT_EQ(extracted(copy, "FILE_ID.DIZ"), "new");
  }
  // The sample's original member still decodes after the archive has been rebuilt.
  EXPECT_EQ(extracted(scratch.root() / "license_m4.sqz", "LICENSE"), sampleLicenseText());
}

TEST_F(SqzEndToEnd, AddReplacesEveryCaseVariant) {
  const fs::path archive = scratch.root() / "T.SQZ";
  // Two case variants of FILE_ID.DIZ surround README; both must go, leaving README first and the
  // new member last.
  makeSqz(archive, {{"file_id.diz", "lower"}, {"README", "keep"}, {"File_Id.Diz", "mixed"}});
  ASSERT_EQ(sqz("A", archive, added.string()).status, 0);
  const decode::SqzListing listing = wholeListing(readHostFile(archive));
  ASSERT_EQ(listing.members.size(), 2u);
  EXPECT_EQ(listing.members[0].name, "README");
  EXPECT_EQ(listing.members[1].name, "FILE_ID.DIZ");
  EXPECT_EQ(extracted(archive, "readme"), "keep");
}

// A security envelope seals the archive: it still gives its members but takes none.
TEST_F(SqzEndToEnd, SealedArchiveGivesButTakesNothing) {
  // 0x07 is 0x01 | 0x02 | 0x04: a valid DOS layout with the security envelope set.
  const fs::path archive = archiveWithFlags(0x07);
  const std::string before = readHostFile(archive);
  EXPECT_NE(sqz("A", archive, added.string()).status, 0);
  EXPECT_EQ(readHostFile(archive), before);
  EXPECT_EQ(extracted(archive, "FILE_ID.DIZ"), "inside");
}

TEST_F(SqzEndToEnd, EncryptedArchiveNeitherGivesNorTakes) {
  // 0x0B is 0x01 | 0x02 | 0x08: a valid DOS layout with the encryption flag set.
  const fs::path flagged = archiveWithFlags(0x0B);
  const fs::path withPassword = scratch.root() / "PASSWORD.SQZ";
  makeSqz(withPassword, {{"FILE_ID.DIZ", "inside"}});
  std::string bytes = readHostFile(withPassword);
  // The flags stay as makeSqz wrote them, so this inserted block alone has to make the archive
  // count as encrypted.
  bytes.insert(kFirstSqzMember, std::string("\x02\x02\x00\xAB\xCD", 5));
  writeHostFile(withPassword, bytes);

  for (const fs::path& archive : {flagged, withPassword}) {
    const std::string before = readHostFile(archive);
    // Listing still works, because only extraction and adds check for encryption.
    EXPECT_EQ(readListing(ListingKind::kSqz, sqz("L", archive).out).count, 1);
    const ProgramOutcome extract = sqz("E", archive, "FILE_ID.DIZ");
    expectFailureLeftNothing(extract, scratch.work());
    EXPECT_NE(extract.err.find("encrypted"), std::string::npos) << extract.err;
    EXPECT_NE(sqz("A", archive, added.string()).status, 0);
    EXPECT_EQ(readHostFile(archive), before);
  }
}

// Every SQZ made on DOS is little-endian with DOS times; anything else is not read at all.
TEST_F(SqzEndToEnd, ArchiveNotInDosLayoutIsRefused) {
  // Each value lacks at least one of the two bits that wholeListing requires.
  for (const std::uint8_t flags : {0x00, 0x01, 0x02}) {
    const fs::path archive = archiveWithFlags(flags);
    EXPECT_NE(sqz("L", archive).status, 0);
    expectFailureLeftNothing(sqz("E", archive, "FILE_ID.DIZ"), scratch.work());
  }
}

}  // namespace
}  // namespace dosarc
