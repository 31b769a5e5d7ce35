/*
 * Lists ARC or PAK members held in memory. Each header starts with the mark byte and a method
 * byte, and each member's data is skipped to reach the next header. The walk ends at a mark
 * followed by method 0, or at the first break in the chain. It returns the members read so far,
 * the offset where it stopped and whether a proper end mark was found.
 */
#include "dosarc/decode/ArcReader.h"

#include <algorithm>
#include <utility>

#include "dosarc/decode/LittleEndian.h"

namespace dosarc::decode {
namespace {

constexpr std::uint8_t kMark = 0x1A;
constexpr int kEndMethod = 0;
// Method 1 headers predate the original-size field.
constexpr int kOldStoredMethod = 1;
// Method 1 headers are 25 bytes. Every other method has 29, with the original size at offset 25.
constexpr std::size_t kOldHeaderSize = 25;
constexpr std::size_t kHeaderSize = 29;
constexpr std::size_t kNameField = 13;

std::string storedName(std::span<const std::uint8_t> field) {
  const auto end = std::ranges::find(field, std::uint8_t{0});
  return {field.begin(), end};
}

ArcMember parseHeader(std::span<const std::uint8_t> header, std::size_t offset) {
  ArcMember member;
  member.method = header[1];
  member.name = storedName(header.subspan(2, kNameField));
  member.packedSize = loadU32(header, 15);
  member.dosDate = loadU16(header, 19);
  member.dosTime = loadU16(header, 21);
  member.crc16 = loadU16(header, 23);
  member.originalSize =
      member.method == kOldStoredMethod ? member.packedSize : loadU32(header, kOldHeaderSize);
  member.headerOffset = offset;
  member.dataOffset = offset + header.size();
  return member;
}

}  // namespace

std::optional<ArcListing> listArc(std::span<const std::uint8_t> archive) {
  // Only a bad start gives nothing; later breaks still return the members read before them.
  if (archive.size() < 2 || archive[0] != kMark) {
    return std::nullopt;
  }
  ArcListing listing;
  std::size_t offset = 0;
  for (;;) {
    const std::span<const std::uint8_t> rest = archive.subspan(offset);
    const bool marked = rest.size() >= 2 && rest[0] == kMark;
    // complete is true only when a mark is followed by method 0.
    if (!marked || rest[1] == kEndMethod) {
      listing.endOffset = offset;
      listing.complete = marked;
      return listing;
    }
    const std::size_t headerSize = rest[1] == kOldStoredMethod ? kOldHeaderSize : kHeaderSize;
    if (rest.size() < headerSize) {
      listing.endOffset = offset;
      return listing;
    }
    ArcMember member = parseHeader(rest.first(headerSize), offset);
    // rest.size() is at least headerSize here, so the subtraction cannot wrap.
    if (member.packedSize > rest.size() - headerSize) {
      listing.endOffset = offset;
      return listing;
    }
    offset = member.dataOffset + member.packedSize;
    listing.members.push_back(std::move(member));
  }
}

}  // namespace dosarc::decode
