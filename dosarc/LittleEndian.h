#pragma once

// Little-endian access to archive bytes. A read past the end means the archive is cut short or
// its sizes lie, so it throws instead of returning garbage.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DosarcError.h"

namespace dosarc {

inline void requireBytes(std::string_view bytes, std::size_t offset, std::size_t count) {
  if (offset > bytes.size() || count > bytes.size() - offset) {
    throw DosarcError("archive is truncated or damaged");
  }
}

inline std::uint8_t readU8(std::string_view bytes, std::size_t offset) {
  requireBytes(bytes, offset, 1);
  return static_cast<std::uint8_t>(bytes[offset]);
}

inline std::uint16_t readU16(std::string_view bytes, std::size_t offset) {
  requireBytes(bytes, offset, 2);
  return static_cast<std::uint16_t>(readU8(bytes, offset) | (readU8(bytes, offset + 1) << 8));
}

inline std::uint32_t readU32(std::string_view bytes, std::size_t offset) {
  requireBytes(bytes, offset, 4);
  return static_cast<std::uint32_t>(readU16(bytes, offset)) |
         (static_cast<std::uint32_t>(readU16(bytes, offset + 2)) << 16);
}

inline void appendU8(std::string& out, std::uint8_t value) {
  out.push_back(static_cast<char>(value));
}

inline void appendU16(std::string& out, std::uint16_t value) {
  appendU8(out, static_cast<std::uint8_t>(value & 0xFF));
  appendU8(out, static_cast<std::uint8_t>(value >> 8));
}

inline void appendU32(std::string& out, std::uint32_t value) {
  appendU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  appendU16(out, static_cast<std::uint16_t>(value >> 16));
}

// The bytes [offset, offset + count), checked to lie inside `bytes`.
inline std::string_view sliceOf(std::string_view bytes, std::size_t offset, std::size_t count) {
  requireBytes(bytes, offset, count);
  return bytes.substr(offset, count);
}

}  // namespace dosarc
