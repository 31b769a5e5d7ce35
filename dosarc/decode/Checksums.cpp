/*
 * Computes the three checksums that archive members and headers keep: CRC-16/ARC from a table
 * built at compile time, CRC-32 through zlib, and a one-byte sum.
 */
#include "dosarc/decode/Checksums.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace dosarc::decode {
namespace {

// Each entry is its index run through eight reflected shift steps, xoring in 0xA001 whenever a 1
// bit drops out, so one lookup per byte replaces eight bit steps.
constexpr std::array<std::uint16_t, 256> makeCrc16ArcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    unsigned crc = byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 1U) != 0 ? (crc >> 1) ^ 0xA001U : crc >> 1;
    }
    table[byte] = static_cast<std::uint16_t>(crc);
  }
  return table;
}

constexpr auto kCrc16ArcTable = makeCrc16ArcTable();

}  // namespace

std::uint16_t crc16Arc(std::span<const std::uint8_t> data) {
  unsigned crc = 0;
  for (const std::uint8_t byte : data) {
    // The low byte of the CRC xored with the input byte picks the entry, and the high byte shifts
    // down to meet it.
    crc = (crc >> 8) ^ kCrc16ArcTable[(crc ^ byte) & 0xFFU];
  }
  return static_cast<std::uint16_t>(crc);
}

std::uint32_t crc32(std::span<const std::uint8_t> data) {
  // zlib takes a 32-bit length: feed large buffers in slices.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  while (!data.empty()) {
    // Each slice is capped at zlib's uInt maximum. An empty span skips the loop and returns the
    // initial value.
    const std::size_t slice = std::min<std::size_t>(data.size(), std::numeric_limits<uInt>::max());
    crc = ::crc32(crc, data.data(), static_cast<uInt>(slice));
    data = data.subspan(slice);
  }
  return static_cast<std::uint32_t>(crc);
}

std::uint8_t byteSum(std::span<const std::uint8_t> data) {
  // If the unsigned total wraps, the wrap is a multiple of 256, so the low byte is still the sum
  // modulo 256.
  unsigned sum = 0;
  for (const std::uint8_t byte : data) {
    sum += byte;
  }
  return static_cast<std::uint8_t>(sum & 0xFFU);
}

}  // namespace dosarc::decode
