// SQZ methods 1 to 4: LZ77 over a 32 KiB window, coded in blocks of canonical Huffman codes in the
// manner of LHA, with SQZ's own block header, length and distance codings.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "dosarc/decode/BitReader.h"
#include "dosarc/decode/CanonicalHuffman.h"
#include "dosarc/decode/Decoders.h"
#include "dosarc/decode/LzWindow.h"

namespace dosarc::decode {
namespace {

constexpr std::size_t kWindowSize = 0x8000;
// SQZ starts with a zeroed window whose last 64 bytes are blanks: early matches copy those.
constexpr std::size_t kPresetBlanks = 64;

constexpr unsigned kBlockSizeBits = 14;
constexpr unsigned kShortCodeCountBits = 5;
constexpr unsigned kLiteralCodeCountBits = 9;
constexpr std::size_t kCodeLengthSymbols = 19;
constexpr std::size_t kLiteralSymbols = 511;
constexpr std::size_t kDistanceSymbols = 31;
// After this many code-length code lengths, two bits give a run of unused ones.
constexpr std::size_t kCodeLengthRunAt = 3;

constexpr int kFirstMatchSymbol = 256;
constexpr std::size_t kMinMatch = 3;

// Code for a number with extra bits: the value is base + the next extraBits bits.
struct ExtraBitsCode {
  std::uint16_t base = 0;
  std::uint8_t extraBits = 0;
};

// The first `plainCodes` codes stand for themselves; after them the number of extra bits starts at
// one and grows by one every `codesPerStep` codes, each code starting where the previous one ends.
template <std::size_t Count>
constexpr std::array<ExtraBitsCode, Count> makeExtraBitsCodes(unsigned plainCodes,
                                                              unsigned codesPerStep) {
  std::array<ExtraBitsCode, Count> codes{};
  unsigned base = 0;
  for (unsigned i = 0; i < Count; ++i) {
    const unsigned extraBits = i < plainCodes ? 0 : (i - plainCodes) / codesPerStep + 1;
    codes[i] = {static_cast<std::uint16_t>(base), static_cast<std::uint8_t>(extraBits)};
    base += 1U << extraBits;
  }
  return codes;
}

// Match lengths of methods 3 and 4, less kMinMatch.
constexpr auto kLengthCodes = makeExtraBitsCodes<32>(8, 4);
// Match distances of methods 2 and 4, less one.
constexpr auto kDistanceCodes = makeExtraBitsCodes<kDistanceSymbols>(5, 2);

// Methods 1 and 2 give lengths directly up to this symbol, then in steps of two plus one extra bit.
constexpr int kPairedLengthSymbol = 0x1C0;
// Methods 1 and 3 code a distance as its bit count and the bits below the leading one.
constexpr int kMaxDistanceBitCount = 16;

struct Method {
  bool tabledLengths;
  bool tabledDistances;
};

Method methodTraits(int method) {
  return {method >= 3, method % 2 == 0};
}

struct BlockCodes {
  std::uint32_t symbolCount = 0;
  CanonicalHuffman literals;
  CanonicalHuffman distances;
};

// Code length 0 to 6 in three bits; 7 and more as 111 followed by (length - 7) ones and a zero.
int readShortCodeLength(MsbBitReader& bits) {
  const std::uint32_t window = bits.peek(16);
  unsigned length = window >> 13;
  if (length == 7) {
    for (std::uint32_t mask = 1U << 12; (window & mask) != 0; mask >>= 1) {
      ++length;
    }
  }
  bits.skip(length < 7 ? 3 : length - 3);
  return length <= CanonicalHuffman::kMaxLength ? static_cast<int>(length) : -1;
}

// A small code (code lengths or distances): a count of lengths, or 0 and one constant symbol.
bool readShortCode(MsbBitReader& bits, std::size_t symbolCount, bool hasRun,
                   CanonicalHuffman& code) {
  const std::size_t count = bits.read(kShortCodeCountBits);
  if (count == 0) {
    const std::uint32_t symbol = bits.read(kShortCodeCountBits);
    code.assignSingle(static_cast<std::uint16_t>(symbol));
    return symbol < symbolCount;
  }
  if (count > symbolCount) {
    return false;
  }
  std::array<std::uint8_t, kDistanceSymbols> lengths{};
  std::size_t i = 0;
  while (i < count) {
    const int length = readShortCodeLength(bits);
    if (length < 0) {
      return false;
    }
    lengths[i++] = static_cast<std::uint8_t>(length);
    if (hasRun && i == kCodeLengthRunAt) {
      i += bits.read(2);
    }
  }
  return !bits.overrun() && code.assign(std::span(lengths).first(symbolCount));
}

// Runs of unused literal symbols: one, 3 to 18, or 20 and more in 7-bit steps.
std::size_t readUnusedRun(MsbBitReader& bits, int runSymbol, std::size_t cap) {
  if (runSymbol == 0) {
    return 1;
  }
  if (runSymbol == 1) {
    return bits.read(4) + 3;
  }
  constexpr std::uint32_t kMoreFollows = 0x7F;
  std::size_t run = 20;
  std::uint32_t step = 0;
  do {
    step = bits.read(7);
    run += step;
  } while (step == kMoreFollows && run <= cap && !bits.overrun());
  return run;
}

bool readLiteralCode(MsbBitReader& bits, const CanonicalHuffman& lengthCode,
                     CanonicalHuffman& code) {
  const std::size_t count = bits.read(kLiteralCodeCountBits);
  if (count == 0) {
    const std::uint32_t symbol = bits.read(kLiteralCodeCountBits);
    code.assignSingle(static_cast<std::uint16_t>(symbol));
    return symbol < kLiteralSymbols;
  }
  if (count > kLiteralSymbols) {
    return false;
  }
  constexpr int kRunSymbols = 3;
  std::array<std::uint8_t, kLiteralSymbols> lengths{};
  std::size_t i = 0;
  while (i < count) {
    const int symbol = lengthCode.decode(bits);
    if (symbol < 0 || bits.overrun()) {
      return false;
    }
    if (symbol < kRunSymbols) {
      i = std::min(count, i + readUnusedRun(bits, symbol, count));
    } else {
      lengths[i++] = static_cast<std::uint8_t>(symbol - (kRunSymbols - 1));
    }
  }
  return !bits.overrun() && code.assign(lengths);
}

bool readBlockHeader(MsbBitReader& bits, BlockCodes& block) {
  block.symbolCount = bits.read(kBlockSizeBits);
  CanonicalHuffman lengthCode;
  return block.symbolCount != 0 && readShortCode(bits, kCodeLengthSymbols, true, lengthCode) &&
         readLiteralCode(bits, lengthCode, block.literals) &&
         readShortCode(bits, kDistanceSymbols, false, block.distances);
}

std::uint32_t readExtraBitsCode(MsbBitReader& bits, const ExtraBitsCode& code) {
  return code.base + bits.read(code.extraBits);
}

// Match length for a symbol of kFirstMatchSymbol or more; 0 when the symbol means none.
std::size_t readMatchLength(MsbBitReader& bits, Method method, int symbol) {
  if (method.tabledLengths) {
    const auto index = static_cast<std::size_t>(symbol - kFirstMatchSymbol);
    return index < kLengthCodes.size() ? readExtraBitsCode(bits, kLengthCodes[index]) + kMinMatch
                                       : 0;
  }
  if (symbol < kPairedLengthSymbol) {
    return static_cast<std::size_t>(symbol - kFirstMatchSymbol) + kMinMatch;
  }
  const auto paired = static_cast<std::size_t>(symbol - kPairedLengthSymbol) * 2 + bits.read(1);
  return paired + static_cast<std::size_t>(kPairedLengthSymbol - kFirstMatchSymbol) + kMinMatch;
}

// Match distance (1 = the previous byte), or 0 when the symbol means none.
std::size_t readMatchDistance(MsbBitReader& bits, Method method, int symbol) {
  if (method.tabledDistances) {
    // The distance code has kDistanceSymbols symbols, all of them in the table.
    return readExtraBitsCode(bits, kDistanceCodes[static_cast<std::size_t>(symbol)]) + 1U;
  }
  if (symbol < 2) {
    return static_cast<std::size_t>(symbol) + 1U;
  }
  if (symbol > kMaxDistanceBitCount) {
    return 0;
  }
  const unsigned lowBits = static_cast<unsigned>(symbol) - 1;
  return (std::size_t{1} << lowBits) + bits.read(lowBits) + 1U;
}

bool decodeMatch(MsbBitReader& bits, Method method, const BlockCodes& block, int symbol,
                 LzWindow& window) {
  const std::size_t length = readMatchLength(bits, method, symbol);
  const int distanceSymbol = block.distances.decode(bits);
  if (length == 0 || distanceSymbol < 0) {
    return false;
  }
  const std::size_t distance = readMatchDistance(bits, method, distanceSymbol);
  return distance != 0 && window.copy(distance, length);
}

bool decodeCompressed(Method method, std::span<const std::uint8_t> packed, std::size_t originalSize,
                      std::vector<std::uint8_t>& out) {
  LzWindow window(kWindowSize, 0, out, originalSize);
  std::ranges::fill(window.history().last(kPresetBlanks), ' ');
  MsbBitReader bits(packed);
  BlockCodes block;
  std::uint32_t symbolsLeft = 0;
  while (window.produced() < originalSize) {
    if (symbolsLeft == 0) {
      if (!readBlockHeader(bits, block)) {
        return false;
      }
      symbolsLeft = block.symbolCount;
    }
    --symbolsLeft;
    const int symbol = block.literals.decode(bits);
    const bool decoded = symbol >= 0 && (symbol < kFirstMatchSymbol
                                             ? window.put(static_cast<std::uint8_t>(symbol))
                                             : decodeMatch(bits, method, block, symbol, window));
    if (!decoded || bits.overrun()) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool decodeSqz(int method, std::span<const std::uint8_t> packed, std::size_t originalSize,
               std::size_t limit, std::vector<std::uint8_t>& out) {
  out.clear();
  if (originalSize > limit) {
    return false;
  }
  if (method == 0) {
    if (packed.size() != originalSize) {
      return false;
    }
    out.assign(packed.begin(), packed.end());
    return true;
  }
  if (method < 1 || method > 4) {
    return false;
  }
  return decodeCompressed(methodTraits(method), packed, originalSize, out);
}

}  // namespace dosarc::decode
