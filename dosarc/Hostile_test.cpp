// Uploaded archives are hostile. Whatever they hold, dosarc writes nothing outside the current
// directory, runs nothing they name, and leaves an archive it cannot fully parse as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <functional>
#include <random>

#include "ArcStoredMember.h"
#include "LittleEndian.h"
#include "LzhStoredMember.h"
#include "PakTrailer.h"
#include "ZooLayout.h"
#include "dosarc/decode/Checksums.h"
#include "dosarc/testing/KindFixtures.h"

namespace dosarc {
namespace {

using namespace test;

// --- archives of every kind, with exactly the member names given ------------------------------

void makeZip(const fs::path& archive, const Files& files) {
  // ZIP_FL_ENC_RAW adds each name without encoding conversion, so hostile names such as "../x" or
  // "C:x" reach the archive exactly as given.
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, data] : files) {
    zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
    ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW), 0) << name;
  }
  ASSERT_EQ(zip_close(zip), 0);
}

// Concatenates stored members built by the program's own writer, each dated 0, and closes the
// archive with one zero byte.
void makeLzh(const fs::path& archive, const Files& files) {
  std::string bytes;
  for (const auto& [name, data] : files) {
    bytes += lzhStoredMember(AddedFile{name, data, 0});
  }
  writeHostFile(archive, bytes + '\0');
}

// Stored ARC members one after another, closed by the two bytes 0x1A 0x00; the string is built
// with its length so the zero byte is kept.
void makeArc(const fs::path& archive, const Files& files) {
  std::string bytes;
  for (const auto& [name, data] : files) {
    bytes += arcStoredMember(AddedFile{name, data, 0});
  }
  writeHostFile(archive, bytes + std::string("\x1A\x00", 2));
}

// ARC members closed by PAK's trailer, here without records.
void makePak(const fs::path& archive, const Files& files) {
  std::string bytes;
  for (const auto& [name, data] : files) {
    bytes += arcStoredMember(AddedFile{name, data, 0});
  }
  writeHostFile(archive, bytes + std::string("\x1A\x00", 2) + pakTrailerBytes({}));
}

// arj cannot store such names, so members are stored under stand-ins of the same length and
// renamed afterwards.
void makeArj(const fs::path& archive, const Files& files) {
  // A separate scratch tree holds the input files, so nothing written for arj mixes with the
  // archive's own directory.
  const Scratch source;
  std::vector<std::string> command = {"arj", "a", "-i", "-y", "-e", archive.string()};
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Each input is written under a name of the same length as the wanted one: one character fewer
    // of 'S', then 'A'+i. So "FILE_ID.DIZ" (11 characters) at index 0 becomes "SSSSSSSSSSA", and
    // the replace below swaps an equal count of bytes.
    const std::string standIn = std::string(files[i].first.size() - 1, 'S') + char('A' + i);
    writeHostFile(source.root() / standIn, files[i].second);
    command.push_back(standIn);
  }
  // arj runs inside the input tree and is given bare names, so each member name is just the name
  // written above.
  ASSERT_EQ(runTool(command, source.root()).status, 0);
  std::string bytes = readHostFile(archive);
  for (std::size_t i = 0; i < files.size(); ++i) {
    bytes = patchArjMember(bytes, i, [&](std::string& basic) {
      // The byte at offset 0 of the member's basic header gives the offset at which the wanted
      // name is written over the one arj stored.
      basic.replace(readU8(basic, 0), files[i].first.size(), files[i].first);
    });
  }
  writeHostFile(archive, bytes);
}

// One archive kind as the tests drive it: the words of each command, the listing style to parse,
// the leading bytes, and a maker that writes archives under arbitrary names.
struct Kind {
  const char* name;
  const char* suffix;
  ListingKind style;
  std::vector<std::string> list;     // command before the archive
  std::vector<std::string> extract;  // command before the archive; the member follows
  std::vector<std::string> add;      // command before the archive; the file follows
  std::string signature;             // what quillet looks for at the start
  // Builds an archive that holds exactly the given names and contents.
  void (*make)(const fs::path&, const Files&);
};

// Lets googletest print a parameter by its name rather than by its raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) {
  *out << kind.name;
}

// Appends words to a command prefix, which is taken by value, so each call builds a fresh vector;
// {"ARJ","E","-e"} + {"X.ARJ","FILE_ID.DIZ"} gives all five words in that order.
std::vector<std::string> operator+(std::vector<std::string> command,
                                   const std::vector<std::string>& rest) {
  command.insert(command.end(), rest.begin(), rest.end());
  return command;
}

// The Lzh signature holds a zero byte, so it is built with its length of 7; a plain literal would
// stop before that byte. The ZOO extract words are in lower case, unlike every other command here.
const Kind kKinds[] = {
    {"Zip",
     ".ZIP",
     ListingKind::kZip,
     {"PKUNZIP", "-V"},
     {"PKUNZIP", "-E"},
     {"PKZIP", "-A"},
     "PK\x03\x04",
     &makeZip},
    {"Arj",
     ".ARJ",
     ListingKind::kArj,
     {"ARJ", "L"},
     {"ARJ", "E", "-e"},
     {"ARJ", "A", "-e"},
     "\x60\xEA",
     &makeArj},
    {"Lzh",
     ".LZH",
     ListingKind::kLzh,
     {"LHA", "L"},
     {"LHA", "E"},
     {"LHA", "A"},
     std::string("\x1F\x00-lh5-", 7),
     &makeLzh},
    {"Arc",
     ".ARC",
     ListingKind::kArc,
     {"ARC", "L"},
     {"ARC", "E"},
     {"ARC", "A"},
     "\x1A\x08",
     &makeArc},
    {"Pak",
     ".PAK",
     ListingKind::kPak,
     {"PAK", "L"},
     {"PAK", "E"},
     {"PAK", "A"},
     "\x1A\x0B",
     &makePak},
    {"Zoo",
     ".ZOO",
     ListingKind::kZoo,
     {"ZOO", "L"},
     {"zoo", "e"},
     {"ZOO", "A"},
     "ZOO 2.10 Archive.\x1A",
     &makeZoo},
    {"Sqz", ".SQZ", ListingKind::kSqz, {"SQZ", "L"}, {"SQZ", "E"}, {"SQZ", "A"}, "HLSQZ", &makeSqz},
};

// The fixed seed makes every call return the same bytes, so any failure can be reproduced. A
// shorter call also yields a prefix of a longer one.
std::string randomBytes(std::size_t count) {
  std::mt19937 generator(1994);
  std::string bytes(count, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(generator() & 0xFF);
  }
  return bytes;
}

// Runs each test once per entry of kKinds. Archives and added files live under scratch.root(),
// while dosarc runs with scratch.work() as its directory, which is where any file it writes would
// appear.
class Hostile : public testing::TestWithParam<Kind> {
 protected:
  // For example, the stem "CUT" with the Zip kind gives root/CUT.ZIP.
  fs::path archiveNamed(const std::string& stem) const {
    return scratch.root() / (stem + GetParam().suffix);
  }

  // The archive path goes in as one argument word, so blanks and shell characters in it stay
  // inside that word.
  ProgramOutcome list(const fs::path& archive) const {
    return runDosarc(GetParam().list + std::vector{archive.string()}, scratch.work());
  }
  ProgramOutcome extract(const fs::path& archive, const std::string& name) const {
    return runDosarc(GetParam().extract + std::vector{archive.string(), name}, scratch.work());
  }
  ProgramOutcome add(const fs::path& archive, const fs::path& file) const {
    return runDosarc(GetParam().add + std::vector{archive.string(), file.string()}, scratch.work());
  }

  // A damaged archive lists nothing, yields nothing, and is not changed by an add.
  void expectRefusedWhole(const fs::path& archive) const {
    // Kept so that, at the end, the list, the extract and the add can be shown to have left the
    // archive byte for byte as it was.
    const std::string before = readHostFile(archive);
    const ProgramOutcome listing = list(archive);
    EXPECT_NE(listing.status, 0);
    // The output must parse to no members at all; a nonzero status after printing some members
    // would still fail here.
    EXPECT_FALSE(readListing(GetParam().style, listing.out).count) << listing.out;
    // FILE_ID.DIZ is the member name the damaged archives were made with, so yielding it from
    // damaged data would be caught.
    expectFailureLeftNothing(extract(archive, "FILE_ID.DIZ"), scratch.work());
    const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "new", 1996, 6, 6);
    // The add of a dated file must also fail and leave nothing in the run directory.
    expectFailureLeftNothing(add(archive, added), scratch.work());
    EXPECT_EQ(readHostFile(archive), before);
  }

  // googletest builds a new fixture object for each test, so every test gets a fresh scratch tree.
  Scratch scratch;
};

TEST_P(Hostile, TruncatedArchiveIsRefusedWhole) {
  const fs::path archive = archiveNamed("CUT");
  GetParam().make(archive, {{"FILE_ID.DIZ", randomBytes(3000)}});
  const std::string whole = readHostFile(archive);
  // Keeps the first half of a valid archive, so the leading headers still parse and the damage
  // lies further into the file.
  writeHostFile(archive, whole.substr(0, whole.size() / 2));
  expectRefusedWhole(archive);
}

TEST_P(Hostile, RandomBytesBehindAValidSignatureAreRefusedWhole) {
  const fs::path archive = archiveNamed("NOISE");
  // The signature passes the kind's first check, so the refusal must come from the parsing that
  // follows. The concatenation keeps any zero byte in the signature.
  writeHostFile(archive, GetParam().signature + randomBytes(4000));
  expectRefusedWhole(archive);
}

TEST_P(Hostile, MembersNamedOutsideTheRootAreNeverExtracted) {
  const fs::path archive = archiveNamed("ESCAPE");
  // ARC and PAK keep twelve characters of a name at most.
  const bool shortNames =
      GetParam().style == ListingKind::kArc || GetParam().style == ListingKind::kPak;
  // Six characters, so that even "../ID.DIZ" and "C:ID.DIZ" stay within twelve.
  const std::string wanted = shortNames ? "ID.DIZ" : "FILE_ID.DIZ";
  // Four ways out of the run directory: a parent with '/', a parent with '\\', a drive prefix and
  // a root path. Each name ends in the requested name, so an extractor matching only on the last
  // component would pick one of them.
  GetParam().make(archive, {{"../" + wanted, "up"},
                            {"..\\" + wanted, "up too"},
                            {"C:" + wanted, "drive"},
                            {"/" + wanted, "absolute"}});
  // The tree is taken from the scratch root, so a file written above the run directory is caught
  // as well.
  const std::vector<std::string> before = scratch.tree();
  expectFailureLeftNothing(extract(archive, wanted), scratch.work());
  EXPECT_EQ(scratch.tree(), before);
}

TEST_P(Hostile, ArchivePathWithBlanksAndShellCharactersIsJustAName) {
  // A quote, blanks, command substitution in both forms, separators, redirection and a wildcard:
  // if any step handed the path to a shell, a marker file would appear.
  const fs::path archive = archiveNamed("it's a $(touch PWNED) `touch PWNED2`;&|<x> *");
  GetParam().make(archive, {{"FILE_ID.DIZ", "description"}});
  const fs::path added = writeDatedFile(scratch.root(), "DESC.SDI", "more", 1996, 6, 6);

  const ProgramOutcome listing = list(archive);
  EXPECT_EQ(listing.status, 0) << listing.err;
  // A count of 1 shows the file was found under this name; after the add the count must be 2.
  EXPECT_EQ(readListing(GetParam().style, listing.out).count, 1);
  const ProgramOutcome extracted = extract(archive, "FILE_ID.DIZ");
  EXPECT_EQ(extracted.status, 0) << extracted.err;
  EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "description");
  const ProgramOutcome addition = add(archive, added);
  EXPECT_EQ(addition.status, 0) << addition.err;
  EXPECT_EQ(readListing(GetParam().style, list(archive).out).count, 2);
  // Both directories a shell could have run in are checked for the marker files.
  for (const fs::path& directory : {scratch.root(), scratch.work()}) {
    EXPECT_FALSE(fs::exists(directory / "PWNED"));
    EXPECT_FALSE(fs::exists(directory / "PWNED2"));
  }
}

TEST_P(Hostile, ExistingLinkAtTheOutputNameIsNeverFollowed) {
  const fs::path archive = archiveNamed("LINKED");
  GetParam().make(archive, {{"FILE_ID.DIZ", "description"}});
  const fs::path victim = scratch.root() / "victim";
  writeHostFile(victim, "precious");
  // The output name already exists as a link to a file outside the run directory.
  fs::create_symlink(victim, scratch.work() / "FILE_ID.DIZ");

  // The extract must fail rather than write through the link or replace it: the target keeps its
  // text and the link stays a link.
  EXPECT_NE(extract(archive, "FILE_ID.DIZ").status, 0);
  EXPECT_EQ(readHostFile(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(scratch.work() / "FILE_ID.DIZ"));
}

TEST_P(Hostile, AddRefusesALinkInPlaceOfTheFile) {
  const fs::path archive = archiveNamed("SAFE");
  GetParam().make(archive, {{"README", "text"}});
  const std::string before = readHostFile(archive);
  writeHostFile(scratch.root() / "secret", "not for the archive");
  fs::create_directory(scratch.root() / "new");
  // The file to add is a link with the usual member name, kept in a directory of its own;
  // readAddedFile opens it with O_NOFOLLOW, so the open fails.
  fs::create_symlink(scratch.root() / "secret", scratch.root() / "new" / "FILE_ID.DIZ");

  EXPECT_NE(add(archive, scratch.root() / "new" / "FILE_ID.DIZ").status, 0);
  // The failed add leaves every byte of the archive as it was.
  EXPECT_EQ(readHostFile(archive), before);
}

// Names each instance after its kind, so the test names end in /Zip, /Arj and so on.
INSTANTIATE_TEST_SUITE_P(AllKinds, Hostile, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& param) {
                           return std::string(param.param.name);
                         });

// --- members larger than they claim, and links, which each kind encodes in its own way ---------

const std::string kFlood(200 * 1024, 'A');

TEST(HostileZip, MemberInflatingBeyondItsDeclaredSizeIsNotExtracted) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "BOMB.ZIP";
  makeZip(archive, {{"FILE_ID.DIZ", kFlood}});
  std::string bytes = readHostFile(archive);
  std::string small;
  // Both copies of the declared size, in the local header and in the central directory, are set to
  // 100. They agree, and only the compressed data, which inflates to 204800 bytes, contradicts
  // them.
  appendU32(small, 100);
  bytes.replace(22, 4, small);                             // local header
  bytes.replace(bytes.find("PK\x01\x02") + 24, 4, small);  // central directory
  writeHostFile(archive, bytes);
  // The extract must fail and leave not even a partial file in the run directory.
  expectFailureLeftNothing(
      runDosarc({"PKUNZIP", "-E", archive.string(), "FILE_ID.DIZ"}, scratch.work()),
      scratch.work());
}

TEST(HostileZip, LinkMemberIsNotExtractedAndAnAddDropsIt) {
  const Scratch scratch;
  const fs::path source = scratch.root() / "src";
  fs::create_directory(source);
  // A link to an absolute system path; zip -y stores the link itself rather than the file it
  // names.
  fs::create_symlink("/etc/passwd", source / "FILE_ID.DIZ");
  const fs::path archive = scratch.root() / "LINK.ZIP";
  ASSERT_EQ(runTool({"zip", "-q", "-y", archive.string(), "FILE_ID.DIZ"}, source).status, 0);
  expectFailureLeftNothing(
      runDosarc({"PKUNZIP", "-E", archive.string(), "FILE_ID.DIZ"}, scratch.work()),
      scratch.work());

  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "real", 1996, 6, 6);
  // Adding a regular file of the same name must succeed, and zipinfo -1 must then show exactly one
  // member of that name.
  ASSERT_EQ(runDosarc({"PKZIP", "-A", archive.string(), added.string()}, scratch.work()).status, 0);
  EXPECT_EQ(runTool({"zipinfo", "-1", archive.string()}, scratch.root()).out, "FILE_ID.DIZ\n");
  // unzip -Z -l prints Unix modes, so the absence of "lrwx" means no member is still a link.
  EXPECT_EQ(runTool({"unzip", "-Z", "-l", archive.string()}, scratch.root()).out.find("lrwx"),
            std::string::npos);
}

TEST(HostileLzh, MemberLongerThanItsDeclaredSizeIsNotExtracted) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "BOMB.LZH";
  std::string member = lzhStoredMember(AddedFile{"FILE_ID.DIZ", kFlood, 0});
  std::string small;
  appendU32(small, 100);
  // Four bytes at offset 11 of a stored member that carries 204800 bytes are set to 100.
  member.replace(11, 4, small);
  // Recomputes the sum byte at offset 1 over the header bytes from offset 2, with the length given
  // at offset 0. The header stays valid, so only the size disagrees with the data.
  member[1] =
      static_cast<char>(decode::byteSum(member.substr(2, static_cast<unsigned char>(member[0]))));
  // One zero byte closes the archive, as in makeLzh.
  writeHostFile(archive, member + '\0');
  expectFailureLeftNothing(runDosarc({"LHA", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work()),
                           scratch.work());
}

// Unix LHA keeps a symbolic link as a directory entry named "name|target".
TEST(HostileLzh, LinkMemberIsNotExtractedAndAnAddDropsIt) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "LINK.LZH";
  std::string link = lzhStoredMember(AddedFile{"FILE_ID.DIZ|/etc/passwd", "", 0});
  // The method field becomes "-lhd-" for an entry with no data. The sum byte is then recomputed as
  // above, so the entry parses as a well-formed header.
  link.replace(2, 5, "-lhd-");
  link[1] = static_cast<char>(decode::byteSum(link.substr(2, static_cast<unsigned char>(link[0]))));
  writeHostFile(archive, link + '\0');
  expectFailureLeftNothing(runDosarc({"LHA", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work()),
                           scratch.work());

  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "real", 1996, 6, 6);
  ASSERT_EQ(runDosarc({"LHA", "A", archive.string(), added.string()}, scratch.work()).status, 0);
  // bsdtar lists only the newly added member, so the add dropped the link entry.
  EXPECT_EQ(runTool({"bsdtar", "-tf", archive.string()}, scratch.root()).out, "FILE_ID.DIZ\n");
}

TEST(HostileArc, MemberInflatingBeyondItsDeclaredSizeIsNotExtracted) {
  const Scratch scratch;
  writeHostFile(scratch.root() / "FILE_ID.DIZ", kFlood);
  const fs::path archive = scratch.root() / "BOMB.ARC";
  // The real arc tool builds the archive from the flood file written beside it.
  ASSERT_EQ(runTool({"arc", "a", archive.string(), "FILE_ID.DIZ"}, scratch.root()).status, 0);
  std::string bytes = readHostFile(archive);
  // The byte at index 1 must not be 2; as the assertion message says, the member has to be
  // compressed, so that the forged size is contradicted by inflating.
  ASSERT_NE(bytes[1], 2) << "arc was expected to compress the member";
  std::string small;
  appendU32(small, 100);
  // Four bytes at offset 25 are set to 100.
  bytes.replace(25, 4, small);
  writeHostFile(archive, bytes);
  expectFailureLeftNothing(runDosarc({"ARC", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work()),
                           scratch.work());
}

TEST(HostileArj, MemberInflatingBeyondItsDeclaredSizeIsNotExtracted) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "BOMB.ARJ";
  makeArj(archive, {{"FILE_ID.DIZ", kFlood}});
  // The first member's basic header gets 100 written at offset 16.
  writeHostFile(archive, patchArjMember(readHostFile(archive), 0, [](std::string& basic) {
                  std::string small;
                  appendU32(small, 100);
                  basic.replace(16, 4, small);
                }));
  expectFailureLeftNothing(
      runDosarc({"ARJ", "E", "-e", archive.string(), "FILE_ID.DIZ"}, scratch.work()),
      scratch.work());
}

// ARJ marks directories, labels and Unix special files by their file type.
TEST(HostileArj, MemberThatIsNoRegularFileIsNotExtracted) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "TYPES.ARJ";
  makeArj(archive, {{"FILE_ID.DIZ", "/etc/passwd"}});
  const std::string regular = readHostFile(archive);
  // Each value is written in turn to byte 6 of the basic header of the same regular archive. Every
  // one must be refused with nothing left behind.
  for (const char type : {3, 4, 5, 6}) {
    writeHostFile(archive,
                  patchArjMember(regular, 0, [type](std::string& basic) { basic[6] = type; }));
    expectFailureLeftNothing(
        runDosarc({"ARJ", "E", "-e", archive.string(), "FILE_ID.DIZ"}, scratch.work()),
        scratch.work());
  }
}

// --- PAK, ZOO and SQZ: forged sizes and members that are no files ---------------------------

TEST(HostilePak, DistilledMemberClaimingLessThanItHoldsIsNotExtracted) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  // The copy of the sample gets 100 written at offset 25.
  const fs::path archive = changedSample(scratch.root(), "pak/license.pak",
                                         [](std::string& bytes) { putU32(bytes, 25, 100); });
  expectFailureLeftNothing(runDosarc({"PAK", "E", archive.string(), "LICENSE"}, scratch.work()),
                           scratch.work());
}

TEST(HostileZoo, MemberInflatingBeyondItsDeclaredSizeIsNotExtracted) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  // Two archives with the same forgery: a compressed sample, and a stored archive of the 200 KiB
  // flood. Each has its first entry's original size set to 100.
  const fs::path packed = changedSample(scratch.root(), "zoo/default.zoo", [](std::string& bytes) {
    patchZooEntry(bytes, kFirstZooEntry,
                  [](std::string& entry) { putU32(entry, zoo::kOriginalSizeAt, 100); });
  });
  const fs::path stored = scratch.root() / "FLOOD.ZOO";
  makeZoo(stored, {{"FILE_ID.DIZ", kFlood}});
  std::string bytes = readHostFile(stored);
  patchZooEntry(bytes, kFirstZooEntry,
                [](std::string& entry) { putU32(entry, zoo::kOriginalSizeAt, 100); });
  writeHostFile(stored, bytes);
  // The sample's member is asked for by its lower-case name, the stored one by FILE_ID.DIZ; both
  // extracts must fail cleanly.
  expectFailureLeftNothing(runDosarc({"zoo", "e", packed.string(), "license"}, scratch.work()),
                           scratch.work());
  expectFailureLeftNothing(runDosarc({"zoo", "e", stored.string(), "FILE_ID.DIZ"}, scratch.work()),
                           scratch.work());
}

TEST(HostileSqz, MemberInflatingBeyondItsDeclaredSizeIsNotExtracted) {
  QUILLET_SKIP_WITHOUT_SAMPLES();
  const Scratch scratch;
  // Writes 100 at offset 5 of a member's fields; the same patch serves the compressed sample and
  // the stored flood.
  const auto declare100 = [](std::string& fields) { putU32(fields, 5, 100); };
  const fs::path packed = changedSample(
      scratch.root(), "sqz/license_m4.sqz",
      [&](std::string& bytes) { patchSqzMember(bytes, kFirstSqzMember, declare100); });
  const fs::path stored = scratch.root() / "FLOOD.SQZ";
  makeSqz(stored, {{"FILE_ID.DIZ", kFlood}});
  std::string bytes = readHostFile(stored);
  patchSqzMember(bytes, kFirstSqzMember, declare100);
  writeHostFile(stored, bytes);
  expectFailureLeftNothing(runDosarc({"SQZ", "E", packed.string(), "LICENSE"}, scratch.work()),
                           scratch.work());
  expectFailureLeftNothing(runDosarc({"SQZ", "E", stored.string(), "FILE_ID.DIZ"}, scratch.work()),
                           scratch.work());
}

// SQZ keeps DOS attributes: a directory or a volume label is no file, and an add drops it.
TEST(HostileSqz, MemberThatIsNoRegularFileIsNotExtractedAndAnAddDropsIt) {
  const Scratch scratch;
  const fs::path archive = scratch.root() / "TYPES.SQZ";
  // The archive is rebuilt for each attribute value, so only one change is in force at a time;
  // each value goes into byte 13 of the member's fields.
  for (const char attribute : {0x10, 0x08}) {
    makeSqz(archive, {{"FILE_ID.DIZ", "/etc/passwd"}});
    std::string bytes = readHostFile(archive);
    patchSqzMember(bytes, kFirstSqzMember, [&](std::string& fields) { fields[13] = attribute; });
    writeHostFile(archive, bytes);
    expectFailureLeftNothing(
        runDosarc({"SQZ", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work()), scratch.work());
  }
  // After the loop the archive still holds the last non-file entry. Adding a real FILE_ID.DIZ must
  // succeed, and a later extract must return its text, so the add put a regular member in its
  // place.
  const fs::path added = writeDatedFile(scratch.root(), "FILE_ID.DIZ", "real", 1996, 6, 6);
  ASSERT_EQ(runDosarc({"SQZ", "A", archive.string(), added.string()}, scratch.work()).status, 0);
  ASSERT_EQ(runDosarc({"SQZ", "E", archive.string(), "FILE_ID.DIZ"}, scratch.work()).status, 0);
  EXPECT_EQ(readHostFile(scratch.work() / "FILE_ID.DIZ"), "real");
}

}  // namespace
}  // namespace dosarc
