#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dosarc::decode {

// One member of an ARC or PAK archive, as its header gives it.
struct ArcMember {
  std::string name;  // as stored: up to 12 characters, may carry anything
  int method = 0;    // 1 and 2 stored, 3 to 9 ARC methods, 10 crushed, 11 distilled
  std::uint32_t packedSize = 0;
  std::uint32_t originalSize = 0;
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
  std::uint16_t crc16 = 0;  // CRC-16/ARC of the original data
  std::size_t headerOffset = 0;
  std::size_t dataOffset = 0;
};

struct ArcListing {
  std::vector<ArcMember> members;
  // Where the end mark 1A 00 stands: a new member goes in before it, and a PAK trailer may follow
  // it. When the chain breaks, where the break is.
  std::size_t endOffset = 0;
  // False when the chain breaks before an end mark: a header without its 1A mark, a header or data
  // cut short, or the end of the file. `members` then holds the members before the break.
  bool complete = false;
};

// Lists an ARC or PAK archive held in memory; nothing when it does not start with a member header
// or an end mark.
std::optional<ArcListing> listArc(std::span<const std::uint8_t> archive);

}  // namespace dosarc::decode
