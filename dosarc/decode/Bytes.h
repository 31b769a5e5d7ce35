#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace dosarc::decode {

// Archive bytes held as text (as dosarc reads files) seen as the bytes the readers and decoders
// take.
inline std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace dosarc::decode
