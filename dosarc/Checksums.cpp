/*
 * Computes three checksums over byte strings: a table-driven reflected CRC-16, a one-byte running
 * sum, and a CRC-32 done by zlib. The CRC-16 table is built once, on the first call.
 */
#include "Checksums.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace dosarc {
namespace {

std::array<std::uint16_t, 256> makeCrc16Table() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    unsigned crc = byte;
    for (int bit = 0; bit < 8; ++bit) {
      // Reflected form: shift right, and XOR in 0xA001 when the bit shifted out was 1.
      crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    table[byte] = static_cast<std::uint16_t>(crc);
  }
  return table;
}

}  // namespace

std::uint16_t crc16Arc(std::string_view data) {
  static const std::array<std::uint16_t, 256> table = makeCrc16Table();
  std::uint16_t crc = 0;
  for (char c : data) {
    // The table is indexed by the low byte of crc XOR the input byte, and the rest of crc shifts
    // down eight bits.
    crc = static_cast<std::uint16_t>((crc >> 8) ^
                                     table[(crc ^ static_cast<unsigned char>(c)) & 0xFF]);
  }
  return crc;
}

std::uint8_t lzhHeaderSum(std::string_view headerAfterPrefix) {
  unsigned sum = 0;
  for (char c : headerAfterPrefix) {
    sum += static_cast<unsigned char>(c);
  }
  // The sum is taken modulo 256: three 0xFF bytes add up to 765, which leaves 0xFD.
  return static_cast<std::uint8_t>(sum & 0xFF);
}

std::uint32_t crc32Of(std::string_view data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most uInt at a time; archive members can be larger.
  constexpr std::size_t kChunk = 1u << 30;
  // An empty input skips the loop and returns zlib's initial value, 0.
  for (std::size_t done = 0; done < data.size(); done += kChunk) {
    const std::size_t count = std::min(kChunk, data.size() - done);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + done), static_cast<uInt>(count));
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace dosarc
