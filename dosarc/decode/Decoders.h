#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Decoders for the compression methods of DOS archives that no Linux archiver reads correctly.
// Both treat their input as hostile: they never read outside `packed`, never produce more than
// `limit` bytes, and always terminate. `out` is replaced; after a failure it holds an unspecified
// prefix of the data.
namespace dosarc::decode {

// SQZ member data of method 0 (stored) or 1 to 4. Produces exactly `originalSize` bytes; false when
// that exceeds `limit`, the method is unknown or the data is corrupt or truncated.
bool decodeSqz(int method, std::span<const std::uint8_t> packed, std::size_t originalSize,
               std::size_t limit, std::vector<std::uint8_t>& out);

// PAK "distilled" member data (method 11). Produces exactly `originalSize` bytes; false when that
// exceeds `limit`, or the data is corrupt, truncated or ends at another length.
bool decodeDistilled(std::span<const std::uint8_t> packed, std::size_t originalSize,
                     std::size_t limit, std::vector<std::uint8_t>& out);

}  // namespace dosarc::decode
