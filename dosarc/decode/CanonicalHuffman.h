#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "dosarc/decode/BitReader.h"

namespace dosarc::decode {

// Prefix code given by its code lengths, codes assigned in order of length and then of symbol,
// read most significant bit first (the LHA family's convention). A code may also be a single
// symbol that takes no bits at all.
class CanonicalHuffman {
 public:
  static constexpr unsigned kMaxLength = 16;

  // From code lengths indexed by symbol, 0 for an unused symbol. False when a length exceeds
  // kMaxLength or no symbol is used. Incomplete and over-full length sets are accepted, as the
  // archivers that wrote them accept them: bits that match no code fail in decode(), and a code
  // that an earlier one overlaps is never produced.
  bool assign(std::span<const std::uint8_t> lengths);

  void assignSingle(std::uint16_t symbol);

  // The next symbol, or -1 when the bits match no code.
  int decode(MsbBitReader& bits) const;

 private:
  std::array<std::uint16_t, kMaxLength + 1> countOfLength_{};
  std::vector<std::uint16_t> symbolsByCode_;
  int single_ = -1;
};

}  // namespace dosarc::decode
