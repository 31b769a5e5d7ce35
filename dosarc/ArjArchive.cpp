#include "ArchiveKinds.h"

#include <vector>

#include "ArjHeaders.h"
#include "ArjListing.h"
#include "DosarcError.h"
#include "FileAccess.h"
#include "MemberChecks.h"
#include "MemberName.h"
#include "PrivateTempDir.h"
#include "ReplacementFile.h"
#include "ToolRunner.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {

namespace {

constexpr std::string_view kEndOfArchive("\x60\xEA\x00\x00", 4);
constexpr std::size_t kToolOutputLimit = 64 * 1024;

ListedMember listedMember(const ArjMember& member) {
  ListedMember listed;
  listed.name = member.name;
  listed.size = member.originalSize;
  listed.packedSize = member.packedSize;
  listed.method = std::to_string(member.method);
  listed.crc = member.crc;
  listed.stamp = member.stamp();
  listed.encrypted = member.isEncrypted();
  return listed;
}

void requireUsable(const ArjMember& member, std::string_view name) {
  if (!member.isRegularFile()) {
    refuseMember(name, Unusable::NotRegularFile);
  }
  if (member.isEncrypted()) {
    refuseMember(name, Unusable::Encrypted);
  }
  if (member.isSplit()) {
    refuseMember(name, Unusable::Split);
  }
  requireSmallEnough(name, member.originalSize);
}

// An archive of the main header and this one member, so that arj has nothing to choose from:
// no name matching, no wildcards, no paths.
std::string singleMemberArchive(std::string_view bytes, const ArjHeaders& headers,
                                const ArjMember& member) {
  std::string archive(bytes.substr(0, headers.mainHeaderEnd));
  archive += bytes.substr(member.start, member.end - member.start);
  archive += kEndOfArchive;
  return archive;
}

// The one file arj wrote into `directory`, read without following links.
std::string onlyFileIn(const std::filesystem::path& directory, std::string_view name) {
  const std::vector<std::filesystem::directory_entry> entries{
      std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()};
  if (entries.size() != 1 || !entries.front().is_regular_file() || entries.front().is_symlink()) {
    refuseMember(name, Unusable::Damaged);
  }
  std::string data = readRegularFileNoFollow(entries.front().path());
  requireSmallEnough(name, data.size());
  return data;
}

std::string runArjExtract(const std::string& archiveBytes, std::string_view name) {
  const PrivateTempDir temp;
  const std::filesystem::path input = temp.subdirectory("in");
  const std::filesystem::path output = temp.subdirectory("out");
  const std::filesystem::path archive = temp.writeFile("in/member.arj", archiveBytes);
  const std::vector<std::string> command = {findTool("arj").string(), "e", "-y", "-i",
                                            archive.string()};
  runTool(command, output, {kToolOutputLimit, kMaxMemberBytes + 1, 120});
  return onlyFileIn(output, name);
}

// Whether arj writes the member out as its packed bytes stand, so that reading them here gives
// what running arj gives: a stored member that arj neither skips nor holds back for the sake of
// the whole archive.
bool arjCopiesAsStored(const ArjHeaders& headers, const ArjMember& member) {
  return member.isStored() && !member.needsNewerArj() && headers.arjExtractsPlainly();
}

// The member's content as arj extracts it. A stored member is read here, without a process: its
// packed bytes, whatever size the header declares (requireIntact judges that), and refused past
// the limit at which arj would have been stopped.
std::string memberData(std::string_view bytes, const ArjHeaders& headers, const ArjMember& member,
                       std::string_view name) {
  if (!arjCopiesAsStored(headers, member)) {
    return runArjExtract(singleMemberArchive(bytes, headers, member), name);
  }
  requireSmallEnough(name, member.packedSize);
  return std::string(bytes.substr(member.end - member.packedSize, member.packedSize));
}

// The archive without its root members of the given name, in any letter case.
std::string withoutMembersNamed(std::string_view bytes, const ArjHeaders& headers,
                                std::string_view name) {
  std::string kept(bytes.substr(0, headers.mainHeaderEnd));
  for (const ArjMember& member : headers.members) {
    if (!isRootMemberNamed(member.name, name)) {
      kept += bytes.substr(member.start, member.end - member.start);
    }
  }
  kept += bytes.substr(headers.endMarker);
  return kept;
}

std::string runArjAdd(const std::string& archiveBytes, const AddedFile& file) {
  const PrivateTempDir temp;
  temp.subdirectory("in");
  const std::filesystem::path source = temp.subdirectory("add");
  const std::filesystem::path archive = temp.writeFile("in/archive.arj", archiveBytes);
  temp.writeFile(std::filesystem::path("add") / file.name, file.data, file.mtime);
  // -2d: DOS host and DOS date, as DOS readers expect; -m0: stored; -e: no path.
  const std::vector<std::string> command = {
      findTool("arj").string(), "a", "-2d", "-m0", "-e", "-i", "-y", archive.string(), file.name};
  const ToolResult result = runTool(command, source, {kToolOutputLimit, 0xFFFFFFFFu, 120});
  if (result.exitStatus != 0) {
    throw DosarcError("arj could not add " + file.name);
  }
  return readArchiveBytes(archive);
}

std::vector<ListedMember> arjMembers(const std::filesystem::path& archive) {
  const ArjHeaders headers = parseArjHeaders(readArchiveBytes(archive));
  std::vector<ListedMember> members;
  for (const ArjMember& member : headers.members) {
    members.push_back(listedMember(member));
  }
  return members;
}

std::optional<ExtractedMember> arjExtract(const std::filesystem::path& archive,
                                          std::string_view name) {
  const std::string bytes = readArchiveBytes(archive);
  const ArjHeaders headers = parseArjHeaders(bytes);
  const ArjMember* member = lastRootMemberNamed(headers.members, name, &ArjMember::name);
  if (member == nullptr) {
    return std::nullopt;
  }
  requireUsable(*member, name);
  std::string data = memberData(bytes, headers, *member, name);
  requireIntact(name, data.size(), member->originalSize, decode::crc32(data) == member->crc);
  return ExtractedMember{std::move(data), unixFromStamp(member->stamp())};
}

void arjWriteAdded(const std::filesystem::path& archive, const AddedFile& file,
                   ReplacementFile& copy) {
  const std::string bytes = readArchiveBytes(archive);
  const ArjHeaders headers = parseArjHeaders(bytes);
  if (headers.isEncrypted() || headers.isMultiVolume()) {
    throw DosarcError(archive.string() + " is encrypted or multi-volume; it is left unchanged");
  }
  if (headers.hasDualNames()) {
    throw DosarcError(archive.string() +
                      " keeps dual names, which arj cannot add to readably; it is left unchanged");
  }
  copy.append(runArjAdd(withoutMembersNamed(bytes, headers, file.name), file));
}

}  // namespace

// ARJ archives: headers read by our own code (for the listing and the checks), and stored members
// too; the other members extracted, and members added, by the Debian arj program, which alone
// covers every ARJ method.
std::unique_ptr<ArchiveKind> makeArjKind() {
  return makeKind({arjMembers, arjExtract, arjListing, arjWriteAdded});
}

}  // namespace dosarc
