#include "ArcHeaders.h"

#include "DosarcError.h"
#include "LittleEndian.h"

namespace dosarc {
namespace {

constexpr std::uint8_t kMarker = 0x1A;
constexpr std::uint8_t kEndMethod = 0;
constexpr std::uint8_t kOldStoredMethod = 1;
constexpr std::uint8_t kLastKnownMethod = 11;
constexpr std::size_t kNameField = 13;
constexpr std::size_t kOldHeaderSize = 25;
constexpr std::size_t kHeaderSize = 29;

std::string nameIn(std::string_view field) {
  return std::string(field.substr(0, field.find('\0')));
}

ArcEntry readEntry(std::string_view bytes, std::size_t offset, std::uint8_t method) {
  if (method > kLastKnownMethod) {
    throw DosarcError("unknown ARC method " + std::to_string(method));
  }
  ArcEntry entry;
  entry.start = offset;
  entry.method = method;
  entry.name = nameIn(sliceOf(bytes, offset + 2, kNameField));
  entry.packedSize = readU32(bytes, offset + 15);
  entry.stamp = {readU16(bytes, offset + 19), readU16(bytes, offset + 21)};
  entry.crc = readU16(bytes, offset + 23);
  // The oldest stored method has no original size: the data is the file.
  const bool oldHeader = method == kOldStoredMethod;
  entry.originalSize = oldHeader ? entry.packedSize : readU32(bytes, offset + 25);
  entry.dataStart = offset + (oldHeader ? kOldHeaderSize : kHeaderSize);
  requireBytes(bytes, entry.dataStart, entry.packedSize);
  entry.end = entry.dataStart + entry.packedSize;
  return entry;
}

}  // namespace

ArcHeaders parseArcHeaders(std::string_view bytes) {
  ArcHeaders headers;
  std::size_t offset = 0;
  while (offset < bytes.size() || headers.entries.empty()) {
    if (readU8(bytes, offset) != kMarker) {
      throw DosarcError("not an ARC header where one belongs");
    }
    const std::uint8_t method = readU8(bytes, offset + 1);
    if (method == kEndMethod) {
      headers.endOffset = offset;
      headers.hasEndMarker = true;
      return headers;
    }
    headers.entries.push_back(readEntry(bytes, offset, method));
    offset = headers.entries.back().end;
  }
  headers.endOffset = offset;
  return headers;
}

}  // namespace dosarc
