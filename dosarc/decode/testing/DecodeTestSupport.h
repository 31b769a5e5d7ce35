#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dosarc/decode/BitReader.h"
#include "platform/testing/Samples.h"

namespace dosarc::decode::testing {

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of a genuine sample, by its path below the samples folder.
inline std::vector<std::uint8_t> readFixture(const std::string& relative) {
  return readFile(quillet::testing::samplesFolder() / relative);
}

// Builds small bit streams for hand-made test inputs, in the order a decoder reads them.
template <BitOrder Order>
class BitWriter {
 public:
  BitWriter& put(std::uint32_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      const unsigned shift = Order == BitOrder::MsbFirst ? count - 1 - i : i;
      putBit(((value >> shift) & 1U) != 0);
    }
    return *this;
  }

  const std::vector<std::uint8_t>& data() const { return data_; }

 private:
  void putBit(bool bit) {
    if (used_ % 8 == 0) {
      data_.push_back(0);
    }
    const unsigned position = Order == BitOrder::MsbFirst ? 7 - used_ % 8 : used_ % 8;
    data_.back() = static_cast<std::uint8_t>(data_.back() | (bit ? 1U << position : 0U));
    ++used_;
  }

  std::vector<std::uint8_t> data_;
  unsigned used_ = 0;
};

}  // namespace dosarc::decode::testing
