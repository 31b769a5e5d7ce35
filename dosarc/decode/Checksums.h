#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "dosarc/decode/Bytes.h"

namespace dosarc::decode {

// CRC-16/ARC (reflected polynomial 0xA001, initial value 0): ARC, PAK, LZH and ZOO members.
std::uint16_t crc16Arc(std::span<const std::uint8_t> data);

// CRC-32 as zlib computes it: SQZ, ARJ and ZIP members.
std::uint32_t crc32(std::span<const std::uint8_t> data);

// The one-byte sum (modulo 256) that LZH level 0 and 1 headers and SQZ member headers keep of
// their fields.
std::uint8_t byteSum(std::span<const std::uint8_t> data);

inline std::uint16_t crc16Arc(std::string_view data) {
  return crc16Arc(asBytes(data));
}
inline std::uint32_t crc32(std::string_view data) {
  return crc32(asBytes(data));
}
inline std::uint8_t byteSum(std::string_view data) {
  return byteSum(asBytes(data));
}

}  // namespace dosarc::decode
