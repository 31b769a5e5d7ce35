#include <array>
#include <span>
#include <vector>

#include "ArcHeaders.h"
#include "ArcListing.h"
#include "ArcStoredMember.h"
#include "ArchiveKinds.h"
#include "DosarcError.h"
#include "FileAccess.h"
#include "MemberChecks.h"
#include "MemberName.h"
#include "PakListing.h"
#include "PakTrailer.h"
#include "ReplacementFile.h"
#include "UnarMember.h"
#include "dosarc/decode/Bytes.h"
#include "dosarc/decode/Checksums.h"
#include "dosarc/decode/Decoders.h"

namespace dosarc {
namespace {

constexpr std::string_view kEndOfArchive("\x1A\x00", 2);
constexpr std::size_t kNameField = 13;
constexpr int kDistilledMethod = 11;

std::string methodName(int method) {
  static constexpr std::array<const char*, 12> kNames = {
      "",         "Stored",   "Stored",   "Packed",   "Squeezed", "Crunched",
      "Crunched", "Crunched", "Crunched", "Squashed", "Crushed",  "Distilled"};
  const auto index = static_cast<std::size_t>(method);
  return method >= 0 && index < kNames.size() ? kNames[index] : "Unknown";
}

DosStamp stampOf(const ArcEntry& entry) {
  return stampFromDos({entry.dosDate, entry.dosTime});
}

std::string_view packedData(std::string_view bytes, const ArcEntry& entry) {
  return bytes.substr(entry.dataOffset, entry.packedSize);
}

ListedMember listedMember(const ArcEntry& entry) {
  ListedMember member;
  member.name = entry.name;
  member.size = entry.originalSize;
  member.packedSize = entry.packedSize;
  member.method = methodName(entry.method);
  member.crc = entry.crc16;
  member.stamp = stampOf(entry);
  return member;
}

// The member alone in an archive, under a neutral name, for unar.
std::string singleMemberArchive(std::string_view bytes, const ArcEntry& entry) {
  std::string archive(bytes.substr(entry.headerOffset, dataEnd(entry) - entry.headerOffset));
  std::string name("MEMBER");
  name.resize(kNameField, '\0');
  archive.replace(2, kNameField, name);
  return archive + std::string(kEndOfArchive);
}

// unar 1.10.1 decodes distilled members wrongly; our decoder does it right.
std::string decompressDistilled(std::string_view bytes, const ArcEntry& entry,
                                std::string_view name) {
  std::vector<std::uint8_t> data;
  if (!decode::decodeDistilled(decode::asBytes(packedData(bytes, entry)), entry.originalSize,
                               kMaxMemberBytes, data)) {
    refuseMember(name, Unusable::Damaged);
  }
  return std::string(data.begin(), data.end());
}

std::string memberData(std::string_view bytes, const ArcEntry& entry, std::string_view name) {
  requireSmallEnough(name, entry.originalSize);
  if (isStored(entry)) {
    return std::string(packedData(bytes, entry));
  }
  if (entry.method == kDistilledMethod) {
    return decompressDistilled(bytes, entry, name);
  }
  return decompressAloneWithUnar(singleMemberArchive(bytes, entry), name);
}

// Member numbers as PAK's trailer counts them, from 1.
std::vector<std::size_t> memberNumbersNamed(const ArcHeaders& headers, std::string_view name) {
  std::vector<std::size_t> numbers;
  for (std::size_t index = 0; index < headers.entries.size(); ++index) {
    if (isRootMemberNamed(headers.entries[index].name, name)) {
      numbers.push_back(index + 1);
    }
  }
  return numbers;
}

std::string keptMembers(std::string_view bytes, const ArcHeaders& headers, std::string_view name) {
  std::string kept;
  for (const ArcEntry& entry : headers.entries) {
    if (!isRootMemberNamed(entry.name, name)) {
      kept += bytes.substr(entry.headerOffset, dataEnd(entry) - entry.headerOffset);
    }
  }
  return kept;
}

// What follows the closing 1A 00 is kept, except that PAK's records of dropped members go and
// those of later members are renumbered.
std::string keptTail(std::string_view bytes, const ArcHeaders& headers,
                     std::span<const std::size_t> removed) {
  if (!headers.hasEndMarker) {
    return "";
  }
  const std::string_view tail = bytes.substr(headers.endOffset + kEndOfArchive.size());
  const std::optional<PakTrailer> trailer = parsePakTrailer(tail);
  if (removed.empty() || !trailer) {
    return std::string(tail);
  }
  return pakTrailerBytes(renumberedWithout(trailer->records, removed)) +
         std::string(tail.substr(trailer->size));
}

std::vector<ListedMember> arcMembers(const std::filesystem::path& archive) {
  const ArcHeaders headers = parseArcHeaders(readArchiveBytes(archive));
  std::vector<ListedMember> members;
  for (const ArcEntry& entry : headers.entries) {
    members.push_back(listedMember(entry));
  }
  return members;
}

std::optional<ExtractedMember> arcExtract(const std::filesystem::path& archive,
                                          std::string_view name) {
  const std::string bytes = readArchiveBytes(archive);
  const ArcHeaders headers = parseArcHeaders(bytes);
  const ArcEntry* entry = lastRootMemberNamed(headers.entries, name, &ArcEntry::name);
  if (entry == nullptr) {
    return std::nullopt;
  }
  std::string data = memberData(bytes, *entry, name);
  // ARC keeps no flag for encryption: an encrypted member shows only as a CRC mismatch.
  requireIntact(name, data.size(), entry->originalSize, decode::crc16Arc(data) == entry->crc16);
  return ExtractedMember{std::move(data), unixFromStamp(stampOf(*entry))};
}

void arcWriteAdded(const std::filesystem::path& archive, const AddedFile& file,
                   ReplacementFile& copy) {
  const std::string bytes = readArchiveBytes(archive);
  const ArcHeaders headers = parseArcHeaders(bytes);
  const std::vector<std::size_t> removed = memberNumbersNamed(headers, file.name);
  copy.append(keptMembers(bytes, headers, file.name) + arcStoredMember(file) +
              std::string(kEndOfArchive) + keptTail(bytes, headers, removed));
}

}  // namespace

// ARC archives, and PAK archives, which begin like ARC archives and so meet ARC commands as often
// as PAK ones: headers read and stored members added by our own code, distilled PAK members
// decompressed by our own decoder, the other methods by the Debian unar program.
std::unique_ptr<ArchiveKind> makeArcKind() {
  return makeKind({arcMembers, arcExtract, arcListing, arcWriteAdded});
}

// PAK differs from ARC in its listing only.
std::unique_ptr<ArchiveKind> makePakKind() {
  return makeKind({arcMembers, arcExtract, pakListing, arcWriteAdded});
}

}  // namespace dosarc
