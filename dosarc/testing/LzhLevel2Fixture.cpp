/*
 * Builds one stored LZH member with a level 2 header: a fixed base header, then a chain of
 * extended headers in which each ends with the size of the next, with the header CRC patched in
 * once the whole header is assembled.
 */
#include "dosarc/testing/LzhLevel2Fixture.h"

#include <algorithm>
#include <cstdint>

#include "LittleEndian.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc::test {
namespace {

constexpr std::uint8_t kCommonHeader = 0x00;
constexpr std::uint8_t kFileNameHeader = 0x01;
constexpr std::uint8_t kDirectoryHeader = 0x02;
// The base header's fields add up as 2+5+4+4+4+1+1+2+1+2 = 26 bytes. The first extended header's
// type byte is therefore at 26, and its two data bytes at 27.
constexpr std::size_t kBaseSize = 26;
constexpr std::size_t kCrcOffset = 27;  // inside the common header, after its type byte

// One extended header: type, data, and the size of the one that follows.
std::string extendedHeader(std::uint8_t type, const std::string& data, std::size_t nextSize) {
  std::string header;
  appendU8(header, type);
  header += data;
  appendU16(header, static_cast<std::uint16_t>(nextSize));
  return header;
}

}  // namespace

std::string lzhLevel2Member(const std::string& directory, const std::string& name,
                            const std::string& data, std::time_t mtime) {
  // A directory "a/b" becomes "a/b/" and then has each '/' turned into '\xFF'. An empty directory
  // stays empty, and no directory header is written for it.
  std::string lhaDirectory = directory.empty() ? "" : directory + "/";
  std::replace(lhaDirectory.begin(), lhaDirectory.end(), '/', '\xFF');
  const std::size_t commonSize = 5;
  // Each extended header takes one type byte, its data and two next-size bytes, so its size is 3
  // plus the data. commonSize is 3 plus the 2 CRC placeholder bytes.
  const std::size_t nameSize = 3 + name.size();
  const std::size_t directorySize = lhaDirectory.empty() ? 0 : 3 + lhaDirectory.size();
  const std::string extended =
      extendedHeader(kCommonHeader, std::string(2, '\0'), nameSize) +
      extendedHeader(kFileNameHeader, name, directorySize) +
      (lhaDirectory.empty() ? "" : extendedHeader(kDirectoryHeader, lhaDirectory, 0));

  std::string header;
  appendU16(header, static_cast<std::uint16_t>(kBaseSize + extended.size()));
  header += "-lh0-";
  appendU32(header, static_cast<std::uint32_t>(data.size()));
  appendU32(header, static_cast<std::uint32_t>(data.size()));
  appendU32(header, static_cast<std::uint32_t>(mtime));
  appendU8(header, 0x20);
  appendU8(header, 2);
  appendU16(header, decode::crc16Arc(data));
  appendU8(header, 'U');
  appendU16(header, static_cast<std::uint16_t>(commonSize));
  header += extended;
  std::string crc;
  // The CRC is taken over the whole header while its own two bytes are still zero, then written
  // into them.
  appendU16(crc, decode::crc16Arc(header));
  header.replace(kCrcOffset, 2, crc);
  return header + data;
}

}  // namespace dosarc::test
