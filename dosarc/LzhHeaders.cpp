/*
 * Walks an LZH archive's chain of headers from offset 0 and turns each header into an LzhEntry
 * holding its byte range and a '/'-separated path. parseLzhHeaders calls readEntry at each offset.
 * readEntry checks the method field and uses the level byte at offset 20 to pick readLevel01,
 * readLevel2 or readLevel3. Each of these fills a NameParts from the base header or the extended
 * headers, and checks that the member's data fits in the bytes. joinedPath then builds the path.
 * The walk stops at a zero byte or at the end of the bytes, and any inconsistency throws
 * DosarcError.
 */
#include "LzhHeaders.h"

#include <algorithm>
#include <cstdint>

#include "DosarcError.h"
#include "LittleEndian.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {
namespace {

constexpr std::uint8_t kExtFileName = 0x01;
constexpr std::uint8_t kExtDirectory = 0x02;
constexpr std::string_view kDirectoryMethod = "-lhd-";

// Level 0 and 1 headers start with their own size, excluding these first two bytes.
constexpr std::size_t kLevel01Prefix = 2;
// The 22 fixed bytes up to the name length, plus the two-byte CRC that follows an empty name, as
// lzhStoredMember lays them out.
constexpr std::size_t kLevel01Smallest = 24;
// Each of these two smallest sizes ends just after the size of the first extended header: two
// bytes at offset 24 for level 2, four bytes at offset 28 for level 3.
constexpr std::size_t kLevel2Smallest = 26;
constexpr std::size_t kLevel3Smallest = 32;

// What the extended headers of levels 1 to 3 add to the base header.
struct NameParts {
  std::string directory;
  std::string name;
};

// Both '\\' and the byte 0xFF become '/', so "SUB\\TWO.TXT" is returned as "SUB/TWO.TXT".
std::string withSlashes(std::string_view stored) {
  std::string path(stored);
  std::replace_if(
      path.begin(), path.end(),
      [](char c) { return c == '\\' || static_cast<unsigned char>(c) == 0xFF; }, '/');
  return path;
}

// Only name and directory headers are kept and any other type is skipped. A later header of the
// same type overwrites an earlier one.
void takeExtendedHeader(std::uint8_t type, std::string_view data, NameParts& parts) {
  if (type == kExtFileName) {
    parts.name = withSlashes(data);
  } else if (type == kExtDirectory) {
    parts.directory = withSlashes(data);
  }
}

// Extended headers: type byte, data, and the size of the next one in `sizeBytes` bytes.
void walkExtendedHeaders(std::string_view bytes, std::size_t offset, std::size_t limit,
                         std::size_t firstSize, std::size_t sizeBytes, NameParts& parts) {
  // `size` covers the whole extended header: its type byte, its data and the size field of the
  // next header. A size of zero ends the chain. For example, with sizeBytes 2, size 10 and offset
  // 100, the type is at 100, the data is at 101 to 107, the next size is at 108, and the walk
  // continues at 110.
  for (std::size_t size = firstSize; size != 0;) {
    // Rejecting a size smaller than the type byte plus the size field also keeps nextField inside
    // the current header.
    if (size < 1 + sizeBytes || offset + size > limit) {
      throw DosarcError("LZH extended header out of bounds");
    }
    const std::size_t nextField = offset + size - sizeBytes;
    takeExtendedHeader(readU8(bytes, offset), sliceOf(bytes, offset + 1, size - 1 - sizeBytes),
                       parts);
    offset += size;
    size = sizeBytes == 2 ? readU16(bytes, nextField) : readU32(bytes, nextField);
  }
}

// The sum of the header after its first two bytes must equal byte 1. lzhStoredMember fills that
// byte the same way.
void requireLevel01Checksum(std::string_view header) {
  if (decode::byteSum(header.substr(kLevel01Prefix)) != static_cast<unsigned char>(header[1])) {
    throw DosarcError("LZH header checksum mismatch");
  }
}

// Gives the offset just past `count` bytes starting at `from`, once requireBytes has checked that
// range against `bytes`.
std::size_t checkedEnd(std::string_view bytes, std::size_t from, std::size_t count) {
  requireBytes(bytes, from, count);
  return from + count;
}

LzhEntry readLevel01(std::string_view bytes, std::size_t offset, std::uint8_t level,
                     NameParts& parts) {
  // The size byte leaves out its own two prefix bytes. For a stored "ONE.TXT" the byte is 29, so
  // total is 31: the name fills offsets 22 to 28 and the CRC fills 29 and 30.
  const std::size_t total = readU8(bytes, offset) + kLevel01Prefix;
  if (total < kLevel01Smallest) {
    throw DosarcError("LZH header of impossible size");
  }
  const std::string_view header = sliceOf(bytes, offset, total);
  requireLevel01Checksum(header);
  // The packed size at offset 7 excludes the header, so the member ends at offset + total +
  // packed.
  const std::size_t packed = readU32(header, 7);
  const std::size_t nameLength = readU8(header, 21);
  parts.name = withSlashes(sliceOf(header, 22, nameLength));
  LzhEntry entry;
  entry.start = offset;
  entry.end = checkedEnd(bytes, offset + total, packed);
  if (level == 1) {
    // Level 1 counts its extended headers as part of the packed data.
    walkExtendedHeaders(bytes, offset + total, entry.end, readU16(header, total - 2), 2, parts);
  }
  return entry;
}

// The 16-bit size at offset 0 covers the whole header, extended headers included. The name
// therefore comes only from the extended headers, which start right after the 26 fixed bytes.
LzhEntry readLevel2(std::string_view bytes, std::size_t offset, NameParts& parts) {
  const std::size_t total = readU16(bytes, offset);
  if (total < kLevel2Smallest) {
    throw DosarcError("LZH header of impossible size");
  }
  requireBytes(bytes, offset, total);
  walkExtendedHeaders(bytes, offset + kLevel2Smallest, offset + total, readU16(bytes, offset + 24),
                      2, parts);
  LzhEntry entry;
  entry.start = offset;
  entry.end = checkedEnd(bytes, offset + total, readU32(bytes, offset + 7));
  return entry;
}

LzhEntry readLevel3(std::string_view bytes, std::size_t offset, NameParts& parts) {
  const std::size_t total = readU32(bytes, offset + 24);
  // The leading 16-bit field must be exactly 4, and the 32-bit size at offset 24 covers the whole
  // header.
  if (readU16(bytes, offset) != 4 || total < kLevel3Smallest) {
    throw DosarcError("LZH header of impossible size");
  }
  requireBytes(bytes, offset, total);
  walkExtendedHeaders(bytes, offset + kLevel3Smallest, offset + total, readU32(bytes, offset + 28),
                      4, parts);
  LzhEntry entry;
  entry.start = offset;
  entry.end = checkedEnd(bytes, offset + total, readU32(bytes, offset + 7));
  return entry;
}

// For example, directory "a/b" and name "DEEP.TXT" give "a/b/DEEP.TXT", while directory "a/b/"
// gets no second slash. With no directory the name is returned as it is, and a level 0 name keeps
// whatever directory it carries.
std::string joinedPath(const NameParts& parts, bool isDirectory) {
  std::string name = parts.name;
  // Unix LHA keeps a symbolic link as "name|target".
  if (isDirectory) {
    name = name.substr(0, name.find('|'));
  }
  if (parts.directory.empty()) {
    return name;
  }
  const bool separated = parts.directory.back() == '/';
  return parts.directory + (separated ? "" : "/") + name;
}

LzhEntry readEntry(std::string_view bytes, std::size_t offset) {
  // The five method bytes at offset 2 must begin and end with '-'. This is the only check that a
  // header starts here.
  const std::string_view method = sliceOf(bytes, offset + 2, 5);
  if (method.front() != '-' || method.back() != '-') {
    throw DosarcError("not an LZH header where one belongs");
  }
  NameParts parts;
  LzhEntry entry;
  switch (const std::uint8_t level = readU8(bytes, offset + 20)) {
    case 0:
    case 1:
      entry = readLevel01(bytes, offset, level, parts);
      break;
    case 2:
      entry = readLevel2(bytes, offset, parts);
      break;
    case 3:
      entry = readLevel3(bytes, offset, parts);
      break;
    default:
      throw DosarcError("unknown LZH header level");
  }
  // The method "-lhd-" marks a directory, and it also decides whether joinedPath cuts the name at
  // '|'.
  entry.isDirectory = method == kDirectoryMethod;
  entry.path = joinedPath(parts, entry.isDirectory);
  return entry;
}

}  // namespace

LzhHeaders parseLzhHeaders(std::string_view bytes) {
  // Empty input throws. Input whose first byte is zero gives no entries and an endOffset of 0.
  if (bytes.empty()) {
    throw DosarcError("not an LZH archive");
  }
  LzhHeaders headers;
  std::size_t offset = 0;
  // Each header starts where the previous member ended. The loop stops on a zero byte or on
  // reaching the end, so endOffset is either the index of that 00 or the size of the input.
  while (offset < bytes.size() && bytes[offset] != '\0') {
    headers.entries.push_back(readEntry(bytes, offset));
    offset = headers.entries.back().end;
  }
  headers.endOffset = offset;
  return headers;
}

}  // namespace dosarc
