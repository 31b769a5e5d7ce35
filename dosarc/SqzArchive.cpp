/*
 * Lists, extracts and adds members of SQZ archives, working each time on the whole archive read
 * into memory. Each entry point reads the bytes and passes them through wholeListing, which
 * refuses anything whose version, byte order, time format or end block it does not accept.
 * Extraction finds the member, checks that it is usable, decodes it and checks its size and
 * CRC-32. An add rebuilds the archive into the ReplacementFile: every earlier byte except the
 * members with the new name, then the new stored member, then the closing blocks unchanged.
 * makeSqzKind bundles the four operations for the rest of dosarc.
 */
#include "ArchiveKinds.h"

#include <cstdint>
#include <vector>

#include "DosStamp.h"
#include "DosarcError.h"
#include "FileAccess.h"
#include "MemberChecks.h"
#include "MemberName.h"
#include "ReplacementFile.h"
#include "SqzListing.h"
#include "SqzStoredMember.h"
#include "dosarc/decode/Bytes.h"
#include "dosarc/decode/Checksums.h"
#include "dosarc/decode/Decoders.h"
#include "dosarc/decode/SqzReader.h"

namespace dosarc {

namespace {

using SqzMember = decode::SqzMember;

// The byte that holds the format version; it is read only after listSqz has accepted the bytes.
constexpr std::size_t kVersionOffset = 5;
constexpr char kKnownVersion = '1';
// Archive flags. Every SQZ archive made on DOS has the first two.
constexpr std::uint8_t kLittleEndian = 0x01;
// Both bits must be set: flags 0x03 pass, while 0x00, 0x01 or 0x02 alone are refused.
constexpr std::uint8_t kDosTimes = 0x02;
// A sealed archive must not change; an encrypted one cannot be read without its password.
constexpr std::uint8_t kSecurityEnvelope = 0x04;
// It has the same value as kVolumeLabel below, but it is tested against the archive flags, never
// against a member's attributes.
constexpr std::uint8_t kEncrypted = 0x08;
// DOS attributes of entries that are no files.
constexpr std::uint8_t kVolumeLabel = 0x08;
constexpr std::uint8_t kDirectory = 0x10;

// The listing of an archive read to its end block, in the layout DOS archives use.
decode::SqzListing wholeListing(std::string_view bytes) {
  // The checks run in order, so a non-SQZ file is reported as such before its version byte is
  // looked at.
  std::optional<decode::SqzListing> listing = decode::listSqz(decode::asBytes(bytes));
  if (!listing) {
    throw DosarcError("not an SQZ archive");
  }
  if (bytes[kVersionOffset] != kKnownVersion) {
    throw DosarcError("unknown SQZ archive version");
  }
  if ((listing->archiveFlags & (kLittleEndian | kDosTimes)) != (kLittleEndian | kDosTimes)) {
    throw DosarcError("SQZ archive not in DOS byte order and time format");
  }
  // Refusing an incomplete listing means insertOffset is only ever used when the end block was
  // found.
  if (!listing->complete) {
    throw DosarcError("archive is truncated or damaged");
  }
  return std::move(*listing);
}

bool isEncrypted(const decode::SqzListing& listing) {
  // Either the archive flag or a password that the listing found is enough to refuse both
  // extraction and adds.
  return (listing.archiveFlags & kEncrypted) != 0 || listing.hasPassword;
}

DosStamp stampOf(const SqzMember& member) {
  return stampFromDos({member.dosDate, member.dosTime});
}

std::string methodName(int method) {
  // Method 0 reads "Stored"; method 2, for example, reads "Method 2".
  return method == 0 ? "Stored" : "Method " + std::to_string(method);
}

ListedMember listedMember(const SqzMember& member) {
  ListedMember listed;
  listed.name = member.name;
  listed.size = member.originalSize;
  listed.packedSize = member.packedSize;
  listed.method = methodName(member.method);
  listed.crc = member.crc32;
  listed.stamp = stampOf(member);
  return listed;
}

void requireUsable(const decode::SqzListing& listing, const SqzMember& member,
                   std::string_view name) {
  // Labels and directories are refused before encryption is checked, so such an entry in an
  // encrypted archive reports NotRegularFile.
  if ((member.attributes & (kVolumeLabel | kDirectory)) != 0) {
    refuseMember(name, Unusable::NotRegularFile);
  }
  if (isEncrypted(listing)) {
    refuseMember(name, Unusable::Encrypted);
  }
  // The size limit is enforced before any decoding, so an oversized member never gets a buffer.
  requireSmallEnough(name, member.originalSize);
}

std::string memberData(std::string_view bytes, const SqzMember& member, std::string_view name) {
  const std::span<const std::uint8_t> packed =
      decode::asBytes(bytes.substr(member.dataOffset, member.packedSize));
  std::vector<std::uint8_t> data;
  // The decoder is given both the declared size and kMaxMemberBytes; any failure counts as a
  // damaged member.
  if (!decode::decodeSqz(member.method, packed, member.originalSize, kMaxMemberBytes, data)) {
    refuseMember(name, Unusable::Damaged);
  }
  return std::string(data.begin(), data.end());
}

// Everything before the closing blocks but the members called `name`.
std::string keptBeforeEnd(std::string_view bytes, const decode::SqzListing& listing,
                          std::string_view name) {
  // Cuts out each matching member from its header to the end of its data. For a member with its
  // header at 100, data at 130 and 20 packed bytes: kept gains bytes 0 to 99, and copying resumes
  // at 150.
  std::string kept;
  std::size_t from = 0;
  for (const SqzMember& member : listing.members) {
    if (isRootMemberNamed(member.name, name)) {
      kept += bytes.substr(from, member.headerOffset - from);
      from = member.dataOffset + member.packedSize;
    }
  }
  // The tail stops at insertOffset, so the closing blocks are left to the caller to put back.
  return kept + std::string(bytes.substr(from, listing.insertOffset - from));
}

std::vector<ListedMember> sqzMembers(const std::filesystem::path& archive) {
  const decode::SqzListing listing = wholeListing(readArchiveBytes(archive));
  std::vector<ListedMember> members;
  for (const SqzMember& member : listing.members) {
    members.push_back(listedMember(member));
  }
  return members;
}

std::optional<ExtractedMember> sqzExtract(const std::filesystem::path& archive,
                                          std::string_view name) {
  const std::string bytes = readArchiveBytes(archive);
  const decode::SqzListing listing = wholeListing(bytes);
  const SqzMember* member = lastRootMemberNamed(listing.members, name, &SqzMember::name);
  // No matching member at the root means the member is absent, not an error.
  if (member == nullptr) {
    return std::nullopt;
  }
  requireUsable(listing, *member, name);
  std::string data = memberData(bytes, *member, name);
  // A size or CRC-32 mismatch fails the extraction even after a successful decode.
  requireIntact(name, data.size(), member->originalSize, decode::crc32(data) == member->crc32);
  return ExtractedMember{std::move(data), unixFromStamp(stampOf(*member))};
}

void sqzWriteAdded(const std::filesystem::path& archive, const AddedFile& file,
                   ReplacementFile& copy) {
  const std::string bytes = readArchiveBytes(archive);
  const decode::SqzListing listing = wholeListing(bytes);
  // The refusal comes before anything is appended, so the copy stays empty.
  if ((listing.archiveFlags & kSecurityEnvelope) != 0 || isEncrypted(listing)) {
    throw DosarcError(archive.string() + " is sealed or encrypted and cannot take a member");
  }
  // The new member goes last, just before the closing blocks, which come back byte for byte from
  // insertOffset on.
  copy.append(keptBeforeEnd(bytes, listing, file.name) + sqzStoredMember(file) +
              std::string(bytes.substr(listing.insertOffset)));
}

}  // namespace

// SQZ archives, which no Debian program reads: listed by the decode library's reader, every method
// decompressed by our own decoder, stored members added by our own code.
std::unique_ptr<ArchiveKind> makeSqzKind() {
  return makeKind({sqzMembers, sqzExtract, sqzListing, sqzWriteAdded});
}

}  // namespace dosarc
