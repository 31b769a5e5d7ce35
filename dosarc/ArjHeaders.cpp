/*
 * Walks an ARJ archive's header chain from offset 0 and collects what it finds. readHeaderBlock
 * checks the two ID bytes, the basic header's size and CRC-32, and each extended header's CRC,
 * then returns the basic header with the offset just past the block. parseArjHeaders reads the
 * main header first, then alternates member headers with the packed data that follows each, until
 * a header of size zero ends the chain. memberFrom and nameIn decode one basic header into an
 * ArjMember, whose predicates, like those of ArjHeaders, read its flag bits, host and type codes.
 * Every failure throws DosarcError.
 */
#include "ArjHeaders.h"

#include "DosarcError.h"
#include "LittleEndian.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {
namespace {

constexpr std::uint8_t kFirstId = 0x60;
constexpr std::uint8_t kSecondId = 0xEA;
constexpr std::size_t kLargestBasicHeader = 2600;
// A basic header's first byte gives the size of its fixed part, and the name starts after it; the
// main header's lastChapter byte at offset 29 needs at least 30 bytes.
constexpr std::size_t kSmallestFirstHeader = 30;

constexpr std::uint8_t kHostUnix = 2;
constexpr std::uint8_t kTypeBinary = 0;
constexpr std::uint8_t kTypeText = 1;
constexpr std::uint8_t kTypeMainHeader = 2;

// Flag bits share one byte: the archive-wide predicates test the main header's copy, and the
// member predicates test the member's copy.
constexpr std::uint8_t kFlagGarbled = 0x01;
constexpr std::uint8_t kFlagAnsiCodePage = 0x02;  // main header only
constexpr std::uint8_t kFlagVolume = 0x04;
constexpr std::uint8_t kFlagExtFile = 0x08;
constexpr std::uint8_t kFlagSecured = 0x40;  // main header only
constexpr std::uint8_t kFlagAltName = 0x80;

constexpr std::uint8_t kMethodStored = 0;
// The version arj 3.10 gives itself; it skips members that ask for a later one.
constexpr std::uint8_t kArjVersion = 11;

// One header block: the basic header (checked by its CRC) and the end of its extended headers.
struct HeaderBlock {
  std::string_view basic;  // empty for the end-of-archive header
  // Offset just past the block's terminating zero extended-header size, where member data or the
  // next header begins.
  std::size_t end = 0;
};

// Layout as read here: 60 EA, a 16-bit size, that many basic-header bytes, their CRC-32, then
// extended headers (16-bit size, data, CRC-32) ending in a zero size. For a basic size of 40 at
// offset 0 and no extended header, the CRC sits at 44, the zero size at 48, and end is 50.
HeaderBlock readHeaderBlock(std::string_view bytes, std::size_t offset) {
  if (readU8(bytes, offset) != kFirstId || readU8(bytes, offset + 1) != kSecondId) {
    throw DosarcError("not an ARJ header where one belongs");
  }
  const std::size_t size = readU16(bytes, offset + 2);
  // A zero size is the end-of-archive header: four bytes in all, with no CRC and no extended
  // headers.
  if (size == 0) {
    return {std::string_view(), offset + 4};
  }
  if (size > kLargestBasicHeader || size < kSmallestFirstHeader) {
    throw DosarcError("ARJ header of impossible size");
  }
  const std::string_view basic = sliceOf(bytes, offset + 4, size);
  // The CRC covers only the basic-header bytes, not the ID or size fields.
  if (decode::crc32(basic) != readU32(bytes, offset + 4 + size)) {
    throw DosarcError("ARJ header CRC mismatch");
  }
  std::size_t next = offset + 8 + size;
  // Each extended header's size is read in place; a zero size ends the chain and has no CRC after
  // it.
  for (std::size_t extended = readU16(bytes, next); extended != 0;
       extended = readU16(bytes, next)) {
    const std::string_view data = sliceOf(bytes, next + 2, extended);
    if (decode::crc32(data) != readU32(bytes, next + 2 + extended)) {
      throw DosarcError("ARJ extended header CRC mismatch");
    }
    // Skips the 2-byte size field, the data and its 4-byte CRC.
    next += 2 + extended + 4;
  }
  // The +2 steps over the terminating zero size.
  return {basic, next + 2};
}

// The first byte holds the size of the fixed part, so the name starts there and runs to the next
// NUL, which must lie inside basic. With first 34 and a NUL at 41, the name is seven characters
// long.
std::string nameIn(std::string_view basic) {
  const std::size_t first = readU8(basic, 0);
  if (first < kSmallestFirstHeader || first >= basic.size()) {
    throw DosarcError("ARJ header of impossible size");
  }
  const std::size_t terminator = basic.find('\0', first);
  if (terminator == std::string_view::npos) {
    throw DosarcError("ARJ header without a name");
  }
  return std::string(basic.substr(first, terminator - first));
}

// Fields sit at fixed offsets within the basic header; bytes 1 and 7 are not read here.
ArjMember memberFrom(std::string_view basic) {
  ArjMember member;
  member.extractVersion = readU8(basic, 2);
  member.hostOs = readU8(basic, 3);
  member.flags = readU8(basic, 4);
  member.method = readU8(basic, 5);
  member.fileType = readU8(basic, 6);
  member.timeStamp = readU32(basic, 8);
  member.packedSize = readU32(basic, 12);
  member.originalSize = readU32(basic, 16);
  member.crc = readU32(basic, 20);
  member.name = nameIn(basic);
  return member;
}

}  // namespace

// A DOS stamp keeps the date in the high 16 bits and the time in the low 16 bits. Unix hosts keep
// seconds since the epoch instead, which are broken down in local time.
DosStamp ArjMember::stamp() const {
  if (hostOs == kHostUnix) {
    return stampFromUnix(static_cast<std::time_t>(timeStamp));
  }
  return stampFromDos({static_cast<std::uint16_t>(timeStamp >> 16),
                       static_cast<std::uint16_t>(timeStamp & 0xFFFF)});
}

bool ArjMember::isEncrypted() const {
  return (flags & kFlagGarbled) != 0;
}

bool ArjMember::isSplit() const {
  // Either volume bit marks a member that continues from or into another volume.
  return (flags & (kFlagVolume | kFlagExtFile)) != 0;
}

// Links, devices and directories have file types of their own; the mode field is not a Unix
// st_mode and says nothing reliable about the type.
bool ArjMember::isRegularFile() const {
  return fileType == kTypeBinary || fileType == kTypeText;
}

bool ArjMember::isStored() const {
  return method == kMethodStored;
}

// Anything above 11 is beyond what arj 3.10 extracts.
bool ArjMember::needsNewerArj() const {
  return extractVersion > kArjVersion;
}

// True if the main header or any member carries the garbled bit. With no members, only the main
// flags decide.
bool ArjHeaders::isEncrypted() const {
  if ((mainFlags & kFlagGarbled) != 0) {
    return true;
  }
  for (const ArjMember& member : members) {
    if (member.isEncrypted()) {
      return true;
    }
  }
  return false;
}

// As with encryption, the main header's volume bit or any split member is enough.
bool ArjHeaders::isMultiVolume() const {
  if ((mainFlags & kFlagVolume) != 0) {
    return true;
  }
  for (const ArjMember& member : members) {
    if (member.isSplit()) {
      return true;
    }
  }
  return false;
}

bool ArjHeaders::hasDualNames() const {
  return (mainFlags & kFlagAltName) != 0;
}

// Only the three archive-wide bits and the chapter matter. For example, mainFlags 0x04 (volume)
// alone with lastChapter 0 still returns true.
bool ArjHeaders::arjExtractsPlainly() const {
  return (mainFlags & (kFlagAnsiCodePage | kFlagSecured | kFlagAltName)) == 0 && lastChapter == 0;
}

// The first block must be a non-empty header of main type (byte 6); otherwise the input is not
// taken for ARJ.
ArjHeaders parseArjHeaders(std::string_view bytes) {
  const HeaderBlock main = readHeaderBlock(bytes, 0);
  if (main.basic.empty() || readU8(main.basic, 6) != kTypeMainHeader) {
    throw DosarcError("not an ARJ archive");
  }
  ArjHeaders headers;
  headers.mainFlags = readU8(main.basic, 4);
  // Offset 29 is in range because readHeaderBlock refuses basic headers under 30 bytes.
  headers.lastChapter = readU8(main.basic, 29);
  headers.mainHeaderEnd = main.end;
  std::size_t offset = main.end;
  // Each member's data starts at its block end and spans packedSize, and the next header follows
  // directly. For example, a block ending at 120 with packedSize 500 puts the next header at 620.
  for (;;) {
    const HeaderBlock block = readHeaderBlock(bytes, offset);
    if (block.basic.empty()) {
      // endMarker records where the empty header starts, not where it ends; bytes after it are not
      // examined.
      headers.endMarker = offset;
      return headers;
    }
    ArjMember member = memberFrom(block.basic);
    // Confirms the packed data lies inside bytes before member.end and the next offset are derived
    // from packedSize.
    requireBytes(bytes, block.end, member.packedSize);
    member.start = offset;
    member.end = block.end + member.packedSize;
    offset = member.end;
    headers.members.push_back(std::move(member));
  }
}

}  // namespace dosarc
