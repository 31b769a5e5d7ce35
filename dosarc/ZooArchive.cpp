#include "ArchiveKinds.h"

#include <array>
#include <vector>

#include "DosarcError.h"
#include "FileAccess.h"
#include "MemberChecks.h"
#include "MemberName.h"
#include "ReplacementFile.h"
#include "UnarMember.h"
#include "ZooHeaders.h"
#include "ZooListing.h"
#include "ZooRecords.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {

namespace {

constexpr int kStoredMethod = 0;

std::string methodName(int method) {
  static constexpr std::array<const char*, 3> kNames = {"Stored", "LZD", "LZH"};
  return kNames.at(static_cast<std::size_t>(method));
}

ListedMember listedMember(const ZooEntry& entry) {
  ListedMember member;
  member.name = entry.name;
  member.size = entry.originalSize;
  member.packedSize = entry.packedSize;
  member.method = methodName(entry.method);
  member.crc = entry.crc;
  member.stamp = stampFromDos(entry.stamp);
  return member;
}

// Deleted entries stay in the chain until the archive is packed; they are no members.
bool isMemberNamed(const ZooEntry& entry, std::string_view name) {
  return !entry.deleted && isRootMemberNamed(entry.name, name);
}

std::string_view packedData(std::string_view bytes, const ZooEntry& entry) {
  return bytes.substr(entry.dataOffset, entry.packedSize);
}

// The member alone in a fresh archive, under a neutral name, for unar.
std::string singleMemberArchive(std::string_view bytes, const ZooEntry& entry) {
  const std::string header = zooArchiveHeader();
  const ZooMemberFields fields{"",          "MEMBER",  entry.method,
                               entry.stamp, entry.crc, entry.originalSize};
  return header + zooMember(header.size(), fields, packedData(bytes, entry)) + zooEndEntry();
}

std::string memberData(std::string_view bytes, const ZooEntry& entry, std::string_view name) {
  requireSmallEnough(name, entry.originalSize);
  if (entry.method == kStoredMethod) {
    return std::string(packedData(bytes, entry));
  }
  return decompressAloneWithUnar(singleMemberArchive(bytes, entry), name);
}

// A new member goes where the closing entry stands when nothing follows it; otherwise at the
// end, so that whatever follows (a comment, say) stays where its pointer says.
std::size_t appendOffset(std::string_view bytes, const ZooHeaders& headers) {
  const ZooEntry& end = headers.endEntry;
  return end.offset + end.size == bytes.size() ? end.offset : bytes.size();
}

ZooMemberFields storedFields(const AddedFile& file) {
  if (file.data.size() > 0xFFFFFFFFu) {
    throw DosarcError(file.name + " is too large for a ZOO archive");
  }
  return ZooMemberFields{"",
                         file.name,
                         kStoredMethod,
                         dosFieldsFromUnix(file.mtime),
                         decode::crc16Arc(file.data),
                         static_cast<std::uint32_t>(file.data.size())};
}

// Links the chain anew: the header to the first entry kept, each entry kept to the one after it,
// the last one to the new member at `added`. Entries of replaced members drop out of the chain.
void relink(std::string& archive, const std::vector<ZooEntry>& kept, std::uint32_t added) {
  const std::uint32_t first = kept.empty() ? added : static_cast<std::uint32_t>(kept[0].offset);
  setZooFirstEntry(archive, first);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::uint32_t next =
        i + 1 < kept.size() ? static_cast<std::uint32_t>(kept[i + 1].offset) : added;
    if (kept[i].next != next) {
      setZooNext(archive, kept[i], next);
    }
  }
}

std::vector<ListedMember> zooMembers(const std::filesystem::path& archive) {
  const ZooHeaders headers = parseZooHeaders(readArchiveBytes(archive));
  std::vector<ListedMember> members;
  for (const ZooEntry& entry : headers.entries) {
    if (!entry.deleted) {
      members.push_back(listedMember(entry));
    }
  }
  return members;
}

std::optional<ExtractedMember> zooExtract(const std::filesystem::path& archive,
                                          std::string_view name) {
  const std::string bytes = readArchiveBytes(archive);
  const ZooHeaders headers = parseZooHeaders(bytes);
  const ZooEntry* entry = lastMatching(headers.entries, [name](const ZooEntry& candidate) {
    return isMemberNamed(candidate, name);
  });
  if (entry == nullptr) {
    return std::nullopt;
  }
  std::string data = memberData(bytes, *entry, name);
  requireIntact(name, data.size(), entry->originalSize, decode::crc16Arc(data) == entry->crc);
  return ExtractedMember{std::move(data), unixFromStamp(stampFromDos(entry->stamp))};
}

void zooWriteAdded(const std::filesystem::path& archive, const AddedFile& file,
                   ReplacementFile& copy) {
  const std::string bytes = readArchiveBytes(archive);
  const ZooHeaders headers = parseZooHeaders(bytes);
  std::vector<ZooEntry> kept;
  for (const ZooEntry& entry : headers.entries) {
    if (!isMemberNamed(entry, file.name)) {
      kept.push_back(entry);
    }
  }
  const std::size_t added = appendOffset(bytes, headers);
  std::string result =
      bytes.substr(0, added) + zooMember(added, storedFields(file), file.data) + zooEndEntry();
  relink(result, kept, static_cast<std::uint32_t>(added));
  copy.append(result);
}

}  // namespace

// ZOO archives: the directory chain read and stored members added by our own code, compressed
// members decompressed by the Debian unar program.
std::unique_ptr<ArchiveKind> makeZooKind() {
  return makeKind({zooMembers, zooExtract, zooListing, zooWriteAdded});
}

}  // namespace dosarc
