#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dosarc::decode {

// One member of an SQZ archive, as its header gives it.
struct SqzMember {
  std::string name;  // as stored: may hold a path such as ..\NAME
  int method = 0;    // 0 stored, 1 to 4 compressed
  std::uint8_t flags = 0;
  std::uint32_t packedSize = 0;
  std::uint32_t originalSize = 0;
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = 0;
  std::uint8_t attributes = 0;
  std::uint32_t crc32 = 0;  // zlib CRC-32 of the original data
  std::size_t headerOffset = 0;
  std::size_t dataOffset = 0;
};

struct SqzListing {
  std::uint8_t hostOs = 0;
  // Bit 0 little-endian, bit 1 DOS times, bit 2 security envelope, bit 3 encrypted.
  std::uint8_t archiveFlags = 0;
  // A password block: the members are encrypted.
  bool hasPassword = false;
  std::vector<SqzMember> members;
  // Just after the last member's data (or after the archive header when there is none): where a
  // new member goes, ahead of the closing blocks.
  std::size_t insertOffset = 0;
  // False when the block chain breaks before its end block: a block cut short, or a member
  // header whose checksum fails. `members` then holds the members before the break.
  bool complete = false;
};

// Lists an SQZ archive held in memory; nothing when it lacks the SQZ signature.
std::optional<SqzListing> listSqz(std::span<const std::uint8_t> archive);

}  // namespace dosarc::decode
