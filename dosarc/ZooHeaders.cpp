/*
 * Walks the chain of ZOO directory entries, starting at the offset the archive header gives and
 * stopping at the first entry whose next pointer is 0. firstEntryOffset checks the header, and
 * readEntry checks each entry's tag and, for type 2, its own CRC. readEntry then reads the fields
 * and builds the name. checkMember runs on every entry except the closing one. Because each next
 * pointer must reach at least the end of its own entry, offsets strictly increase and the walk
 * ends. Each failure throws DosarcError.
 */
#include "ZooHeaders.h"

#include "DosarcError.h"
#include "LittleEndian.h"
#include "ZooLayout.h"

namespace dosarc {
namespace {

// checkMember refuses any method above this.
constexpr int kLastKnownMethod = 2;
// Only the exact value 1 marks an entry deleted; any other nonzero byte reads as not deleted.
constexpr std::uint8_t kDeletedFlag = 1;

// [[noreturn]] lets entrySize's default branch end without a return value.
[[noreturn]] void damaged() {
  throw DosarcError("ZOO archive is truncated or damaged");
}

// When the field holds no NUL, find returns npos and the whole field is kept; "ONE.TXT\0\0…" gives
// "ONE.TXT".
std::string upToNul(std::string_view field) {
  return std::string(field.substr(0, field.find('\0')));
}

// A type 2 entry with a variable-part size of 10 gives 56 + 10 = 66 bytes; any type other than 1
// or 2 is refused.
std::size_t entrySize(std::string_view bytes, std::size_t offset, std::uint8_t type) {
  switch (type) {
    case zoo::kOldEntryType:
      return zoo::kOldEntrySize;
    case zoo::kEntryType:
      return zoo::kEntrySize + readU16(bytes, offset + zoo::kVariableSizeAt);
    default:
      damaged();
  }
}

// The long name and the directory from the variable part of a type 2 entry; both count their
// closing NUL.
std::string nameOf(std::string_view entry, std::uint8_t type) {
  const std::string shortName = upToNul(sliceOf(entry, zoo::kShortNameAt, zoo::kShortNameField));
  // Type 1 entries, and type 2 entries too short to hold the two size bytes, keep the short name.
  if (type != zoo::kEntryType || entry.size() < zoo::kEntrySize + 2) {
    return shortName;
  }
  const std::string_view variable = entry.substr(zoo::kEntrySize);
  const std::size_t longNameSize = readU8(variable, 0);
  const std::size_t directorySize = readU8(variable, 1);
  // Each size is one byte, so this keeps both substrings inside the variable part.
  if (2 + longNameSize + directorySize > variable.size()) {
    damaged();
  }
  const std::string longName = upToNul(variable.substr(2, longNameSize));
  const std::string directory = upToNul(variable.substr(2 + longNameSize, directorySize));
  // With directory ".." and long name "license", the result is "../license".
  const std::string& name = longName.empty() ? shortName : longName;
  return directory.empty() ? name : directory + "/" + name;
}

ZooEntry readEntry(std::string_view bytes, std::size_t offset) {
  // The tag is checked before the type byte is trusted to pick a size.
  if (readU32(bytes, offset) != zoo::kTag) {
    damaged();
  }
  ZooEntry entry;
  entry.offset = offset;
  entry.type = readU8(bytes, offset + zoo::kTypeAt);
  entry.size = entrySize(bytes, offset, entry.type);
  const std::string_view raw = sliceOf(bytes, offset, entry.size);
  // Type 1 entries carry no entry CRC, so only type 2 entries are checked.
  if (entry.type == zoo::kEntryType && zoo::entryCrc(raw) != readU16(raw, zoo::kEntryCrcAt)) {
    damaged();
  }
  entry.method = readU8(raw, zoo::kMethodAt);
  entry.next = readU32(raw, zoo::kNextAt);
  entry.dataOffset = readU32(raw, zoo::kDataAt);
  entry.stamp = {readU16(raw, zoo::kDateAt), readU16(raw, zoo::kTimeAt)};
  entry.crc = readU16(raw, zoo::kDataCrcAt);
  entry.originalSize = readU32(raw, zoo::kOriginalSizeAt);
  entry.packedSize = readU32(raw, zoo::kPackedSizeAt);
  entry.deleted = readU8(raw, zoo::kDeletedAt) == kDeletedFlag;
  entry.name = nameOf(raw, entry.type);
  return entry;
}

// A member entry must name a known method, keep its data inside the archive, and point past
// itself, so that following the chain always ends.
void checkMember(std::string_view bytes, const ZooEntry& entry) {
  if (entry.method > kLastKnownMethod) {
    throw DosarcError("unknown ZOO method " + std::to_string(entry.method));
  }
  requireBytes(bytes, entry.dataOffset, entry.packedSize);
  // Equality is allowed, so an entry may be followed directly by the next. Pointing at itself or
  // backwards throws.
  if (entry.next < entry.offset + entry.size) {
    damaged();
  }
}

std::size_t firstEntryOffset(std::string_view bytes) {
  // Requires the 34 bytes of the oldest header before reading the fields at offsets 20 to 31.
  requireBytes(bytes, 0, zoo::kOldArchiveHeaderSize);
  if (readU32(bytes, zoo::kHeaderTagAt) != zoo::kTag) {
    throw DosarcError("not a ZOO archive");
  }
  const std::uint32_t first = readU32(bytes, zoo::kFirstEntryAt);
  const std::uint32_t negated = readU32(bytes, zoo::kFirstEntryNegatedAt);
  // The two fields must sum to 0 in 32 bits: first 42 pairs with 0xFFFFFFD6. The first entry may
  // not start inside the header.
  if (static_cast<std::uint32_t>(first + negated) != 0 || first < zoo::kOldArchiveHeaderSize) {
    damaged();
  }
  return first;
}

}  // namespace

ZooHeaders parseZooHeaders(std::string_view bytes) {
  ZooHeaders headers;
  std::size_t offset = firstEntryOffset(bytes);
  for (;;) {
    ZooEntry entry = readEntry(bytes, offset);
    // The closing entry is stored without checkMember, so its method and data fields are never
    // checked.
    if (entry.next == 0) {
      headers.endEntry = std::move(entry);
      return headers;
    }
    checkMember(bytes, entry);
    // The next offset is taken before the entry is moved into the list.
    offset = entry.next;
    headers.entries.push_back(std::move(entry));
  }
}

}  // namespace dosarc
