#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dosarc::decode {

// Little-endian fields of archive headers; callers have checked that the bytes are there.
inline std::uint16_t loadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t loadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(loadU16(bytes, at)) |
         (static_cast<std::uint32_t>(loadU16(bytes, at + 2)) << 16);
}

}  // namespace dosarc::decode
