#include "dosarc/decode/SqzReader.h"

#include <string_view>
#include <utility>

#include "dosarc/decode/Checksums.h"
#include "dosarc/decode/LittleEndian.h"

namespace dosarc::decode {
namespace {

constexpr std::string_view kSignature = "HLSQZ";
constexpr std::size_t kArchiveHeaderSize = 8;

// Block kinds by their first byte; from kFirstMemberBlock on, the byte is the header length.
constexpr std::uint8_t kEndBlock = 0;
constexpr std::uint8_t kCommentBlock = 1;
constexpr std::uint8_t kPasswordBlock = 2;
constexpr std::uint8_t kFirstMemberBlock = 19;
// Fixed fields after the checksum byte: flags, sizes, time, date, attributes, CRC.
constexpr std::size_t kMemberFixedFields = 18;
constexpr std::uint8_t kMethodMask = 0x0F;

bool hasSignature(std::span<const std::uint8_t> archive) {
  return archive.size() >= kArchiveHeaderSize &&
         std::string_view(reinterpret_cast<const char*>(archive.data()), kSignature.size()) ==
             kSignature;
}

// Bytes a non-member block takes, 0 when it runs past the end. A comment block holds two sizes,
// flags and a CRC before its packed text; every other kind a length and its data.
std::size_t otherBlockSize(std::span<const std::uint8_t> rest) {
  const std::size_t fixed = rest[0] == kCommentBlock ? 10 : 3;
  if (rest.size() < fixed) {
    return 0;
  }
  const std::size_t size = fixed + loadU16(rest, rest[0] == kCommentBlock ? 3 : 1);
  return size <= rest.size() ? size : 0;
}

// The member whose header starts `rest`, or nothing when the header or data is cut short or its
// checksum fails.
std::optional<SqzMember> parseMember(std::span<const std::uint8_t> rest, std::size_t offset) {
  const std::size_t fieldsSize = rest[0];
  const std::size_t headerSize = 2 + fieldsSize;
  if (rest.size() < headerSize) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> fields = rest.subspan(2, fieldsSize);
  if (byteSum(fields) != rest[1]) {
    return std::nullopt;
  }
  SqzMember member;
  member.flags = fields[0];
  member.method = fields[0] & kMethodMask;
  member.packedSize = loadU32(fields, 1);
  member.originalSize = loadU32(fields, 5);
  member.dosTime = loadU16(fields, 9);
  member.dosDate = loadU16(fields, 11);
  member.attributes = fields[13];
  member.crc32 = loadU32(fields, 14);
  const auto name = fields.subspan(kMemberFixedFields);
  member.name.assign(name.begin(), name.end());
  member.headerOffset = offset;
  member.dataOffset = offset + headerSize;
  if (member.packedSize > rest.size() - headerSize) {
    return std::nullopt;
  }
  return member;
}

}  // namespace

std::optional<SqzListing> listSqz(std::span<const std::uint8_t> archive) {
  if (!hasSignature(archive)) {
    return std::nullopt;
  }
  SqzListing listing;
  listing.hostOs = archive[6];
  listing.archiveFlags = archive[7];
  listing.insertOffset = kArchiveHeaderSize;
  std::size_t offset = kArchiveHeaderSize;
  while (offset < archive.size()) {
    const std::span<const std::uint8_t> rest = archive.subspan(offset);
    if (rest[0] == kEndBlock) {
      listing.complete = true;
      return listing;
    }
    if (rest[0] < kFirstMemberBlock) {
      listing.hasPassword = listing.hasPassword || rest[0] == kPasswordBlock;
      const std::size_t size = otherBlockSize(rest);
      if (size == 0) {
        return listing;
      }
      offset += size;
      continue;
    }
    std::optional<SqzMember> member = parseMember(rest, offset);
    if (!member) {
      return listing;
    }
    offset = member->dataOffset + member->packedSize;
    listing.insertOffset = offset;
    listing.members.push_back(std::move(*member));
  }
  return listing;
}

}  // namespace dosarc::decode
