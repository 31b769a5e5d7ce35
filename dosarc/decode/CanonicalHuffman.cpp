#include "dosarc/decode/CanonicalHuffman.h"

namespace dosarc::decode {

bool CanonicalHuffman::assign(std::span<const std::uint8_t> lengths) {
  single_ = -1;
  countOfLength_.fill(0);
  symbolsByCode_.clear();
  for (const std::uint8_t length : lengths) {
    if (length > kMaxLength) {
      return false;
    }
    ++countOfLength_[length];
  }
  countOfLength_[0] = 0;
  for (unsigned length = 1; length <= kMaxLength; ++length) {
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
      if (lengths[symbol] == length) {
        symbolsByCode_.push_back(static_cast<std::uint16_t>(symbol));
      }
    }
  }
  return !symbolsByCode_.empty();
}

void CanonicalHuffman::assignSingle(std::uint16_t symbol) {
  countOfLength_.fill(0);
  symbolsByCode_.clear();
  single_ = symbol;
}

int CanonicalHuffman::decode(MsbBitReader& bits) const {
  if (single_ >= 0) {
    return single_;
  }
  // Walks the lengths: `first` is the first code of the current length, `index` the position of
  // its symbol in symbolsByCode_. code >= first holds at every step, and the counts sum to the
  // number of symbols, so the index stays in range even for an over-full set of lengths.
  const std::uint32_t window = bits.peek(kMaxLength);
  std::uint32_t code = 0;
  std::uint32_t first = 0;
  std::size_t index = 0;
  for (unsigned length = 1; length <= kMaxLength; ++length) {
    code |= (window >> (kMaxLength - length)) & 1U;
    const std::uint32_t count = countOfLength_[length];
    if (code - first < count) {
      bits.skip(length);
      return symbolsByCode_[index + (code - first)];
    }
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

}  // namespace dosarc::decode
