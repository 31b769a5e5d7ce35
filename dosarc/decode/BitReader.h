#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dosarc::decode {

// Which bit of each byte a stream hands out first.
enum class BitOrder { MsbFirst, LsbFirst };

// Reads a packed bit stream. Past the end of the data it yields zero bits and reports overrun(), so
// decoders may read freely inside a symbol and test for exhaustion once per symbol.
template <BitOrder Order>
class BitReader {
 public:
  static constexpr unsigned kMaxPeek = 32;

  explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

  // The next `count` bits (0 to 32), not consumed. The first bit of the stream becomes the most
  // significant bit of the result for MsbFirst, the least significant one for LsbFirst.
  std::uint32_t peek(unsigned count) const {
    if (count == 0) {
      return 0;
    }
    const std::uint64_t word = loadWord(bitPosition_ / 8);
    const unsigned skipped = static_cast<unsigned>(bitPosition_ % 8);
    if constexpr (Order == BitOrder::MsbFirst) {
      return static_cast<std::uint32_t>((word << skipped) >> (64 - count));
    } else {
      return static_cast<std::uint32_t>((word >> skipped) & ((std::uint64_t{1} << count) - 1));
    }
  }

  void skip(unsigned count) { bitPosition_ += count; }

  std::uint32_t read(unsigned count) {
    const std::uint32_t value = peek(count);
    skip(count);
    return value;
  }

  // True once more bits were consumed than the data holds.
  bool overrun() const { return bitPosition_ > data_.size() * 8; }

 private:
  // Eight bytes from `index` on, zero past the end, in the stream's bit order.
  std::uint64_t loadWord(std::size_t index) const {
    std::uint64_t word = 0;
    for (unsigned i = 0; i < 8; ++i) {
      const std::uint64_t byte =
          index < data_.size() && i < data_.size() - index ? data_[index + i] : std::uint64_t{0};
      if constexpr (Order == BitOrder::MsbFirst) {
        word |= byte << (56 - 8 * i);
      } else {
        word |= byte << (8 * i);
      }
    }
    return word;
  }

  std::span<const std::uint8_t> data_;
  std::size_t bitPosition_ = 0;
};

using MsbBitReader = BitReader<BitOrder::MsbFirst>;
using LsbBitReader = BitReader<BitOrder::LsbFirst>;

}  // namespace dosarc::decode
