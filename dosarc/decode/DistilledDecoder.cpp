// PAK method 11, "distilled": LZ77 over an 8 KiB window. Literals, match lengths and the end mark
// share one Huffman tree stored in front of the data; match offsets use a fixed code whose
// precision grows with the output position. Bits are read least significant first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dosarc/decode/BitReader.h"
#include "dosarc/decode/Decoders.h"
#include "dosarc/decode/LzWindow.h"

namespace dosarc::decode {
namespace {

constexpr std::size_t kHeaderSize = 3;
constexpr std::size_t kMinNodes = 2;
constexpr std::size_t kMaxNodes = 0x274;
constexpr unsigned kMaxNodeBits = 16;

constexpr int kEndSymbol = 0x100;
constexpr int kFirstMatchSymbol = 0x101;
constexpr std::size_t kMinMatch = 3;

// Matches reach at most 64 << 7 bytes back; earlier than the first byte they read blanks.
constexpr std::size_t kWindowSize = 0x2000;

// The fixed offset code: 64 symbols, codes as read from the stream (first bit in bit 0).
constexpr std::array<std::uint8_t, 64> kOffsetCodeBits = {
    0x00, 0x02, 0x04, 0x0C, 0x01, 0x06, 0x0A, 0x0E, 0x11, 0x16, 0x1A, 0x1E, 0x05, 0x09, 0x0D, 0x15,
    0x19, 0x1D, 0x25, 0x29, 0x2D, 0x35, 0x39, 0x3D, 0x03, 0x07, 0x0B, 0x13, 0x17, 0x1B, 0x23, 0x27,
    0x2B, 0x33, 0x37, 0x3B, 0x43, 0x47, 0x4B, 0x53, 0x57, 0x5B, 0x63, 0x67, 0x6B, 0x73, 0x77, 0x7B,
    0x0F, 0x1F, 0x2F, 0x3F, 0x4F, 0x5F, 0x6F, 0x7F, 0x8F, 0x9F, 0xAF, 0xBF, 0xCF, 0xDF, 0xEF, 0xFF,
};
constexpr unsigned kOffsetCodeMaxBits = 8;

// Code lengths of the offset symbols: one of 3 bits, 3 of 4, 8 of 5, 12 of 6, 24 of 7, 16 of 8.
constexpr unsigned offsetCodeLength(unsigned symbol) {
  if (symbol < 1) {
    return 3;
  }
  if (symbol < 4) {
    return 4;
  }
  if (symbol < 12) {
    return 5;
  }
  if (symbol < 24) {
    return 6;
  }
  return symbol < 48 ? 7 : 8;
}

struct OffsetEntry {
  std::uint8_t symbol = 0;
  std::uint8_t length = 0;
};

// Every 8-bit lookahead mapped to the offset symbol its first bits spell.
constexpr std::array<OffsetEntry, 1U << kOffsetCodeMaxBits> makeOffsetLookup() {
  std::array<OffsetEntry, 1U << kOffsetCodeMaxBits> lookup{};
  for (unsigned symbol = 0; symbol < kOffsetCodeBits.size(); ++symbol) {
    const unsigned length = offsetCodeLength(symbol);
    for (unsigned rest = 0; rest < (1U << (kOffsetCodeMaxBits - length)); ++rest) {
      lookup[kOffsetCodeBits[symbol] | (rest << length)] = {static_cast<std::uint8_t>(symbol),
                                                            static_cast<std::uint8_t>(length)};
    }
  }
  return lookup;
}

constexpr auto kOffsetLookup = makeOffsetLookup();

constexpr bool coversEveryLookahead(const std::array<OffsetEntry, 256>& lookup) {
  for (const OffsetEntry& entry : lookup) {
    if (entry.length == 0) {
      return false;
    }
  }
  return true;
}
static_assert(coversEveryLookahead(kOffsetLookup), "the offset code is a complete prefix code");

// Extra offset bits below the offset symbol: more as the output grows, up to 7 from 4036 bytes on.
unsigned offsetExtraBits(std::size_t produced) {
  constexpr unsigned kMaxExtraBits = 7;
  constexpr std::size_t kLead = 60;
  for (unsigned bits = kMaxExtraBits; bits > 0; --bits) {
    if (produced + kLead >= (std::size_t{32} << bits)) {
      return bits;
    }
  }
  return 0;
}

// The stored tree: entries 2k and 2k + 1 are the children (bit 0, bit 1) of an inner node; a child
// below the entry count names another inner node, a child at or above it the symbol
// child - entry count. The root's children are the last two entries.
class SymbolTree {
 public:
  bool read(std::span<const std::uint8_t> header, LsbBitReader& bits) {
    const std::size_t count = header[0] | (std::size_t{header[1]} << 8);
    const unsigned width = header[2];
    if (count < kMinNodes || count > kMaxNodes || width == 0 || width > kMaxNodeBits) {
      return false;
    }
    children_.resize(count);
    for (std::uint16_t& child : children_) {
      child = static_cast<std::uint16_t>(bits.read(width));
    }
    return !bits.overrun();
  }

  // The next symbol, or -1 for a child that leads nowhere or a path longer than any tree allows.
  int decode(LsbBitReader& bits) const {
    const std::size_t count = children_.size();
    std::size_t node = count - 2;
    for (std::size_t depth = 0; depth < count; ++depth) {
      const std::size_t child = children_[node + bits.read(1)];
      if (child >= count) {
        return static_cast<int>(child - count);
      }
      if (child + 1 >= count) {
        return -1;
      }
      node = child;
    }
    return -1;
  }

 private:
  std::vector<std::uint16_t> children_;
};

std::size_t readOffset(LsbBitReader& bits, std::size_t produced) {
  const OffsetEntry entry = kOffsetLookup[bits.peek(kOffsetCodeMaxBits)];
  bits.skip(entry.length);
  const unsigned extraBits = offsetExtraBits(produced);
  return (std::size_t{entry.symbol} << extraBits) + bits.read(extraBits) + 1;
}

bool decodeSymbols(const SymbolTree& tree, LsbBitReader& bits, LzWindow& window) {
  for (;;) {
    const int symbol = tree.decode(bits);
    if (symbol < 0 || bits.overrun()) {
      return false;
    }
    if (symbol == kEndSymbol) {
      return true;
    }
    bool stored = false;
    if (symbol < kEndSymbol) {
      stored = window.put(static_cast<std::uint8_t>(symbol));
    } else {
      const std::size_t length = static_cast<std::size_t>(symbol - kFirstMatchSymbol) + kMinMatch;
      const std::size_t offset = readOffset(bits, window.produced());
      stored = !bits.overrun() && window.copy(offset, length);
    }
    if (!stored) {
      return false;
    }
  }
}

}  // namespace

bool decodeDistilled(std::span<const std::uint8_t> packed, std::size_t originalSize,
                     std::size_t limit, std::vector<std::uint8_t>& out) {
  out.clear();
  if (originalSize > limit || packed.size() < kHeaderSize) {
    return false;
  }
  LsbBitReader bits(packed.subspan(kHeaderSize));
  SymbolTree tree;
  if (!tree.read(packed.first(kHeaderSize), bits)) {
    return false;
  }
  LzWindow window(kWindowSize, ' ', out, originalSize);
  return decodeSymbols(tree, bits, window) && window.produced() == originalSize;
}

}  // namespace dosarc::decode
