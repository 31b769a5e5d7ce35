#pragma once

#include <cstdint>
#include <span>

namespace dosarc::decode {

// CRC-16/ARC (reflected polynomial 0xA001, initial value 0): ARC, PAK, LZH and ZOO members.
std::uint16_t crc16Arc(std::span<const std::uint8_t> data);

// CRC-32 as zlib computes it: SQZ, ARJ and ZIP members.
std::uint32_t crc32(std::span<const std::uint8_t> data);

}  // namespace dosarc::decode
