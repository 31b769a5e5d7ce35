#pragma once

#include <cstdint>
#include <string_view>

namespace dosarc {

// CRC-16 as ARC, PAK and LHA store it (reflected polynomial 0xA001, initial value 0).
std::uint16_t crc16Arc(std::string_view data);

// The one-byte sum that LZH level 0 and 1 headers keep of their bytes after the first two.
std::uint8_t lzhHeaderSum(std::string_view headerAfterPrefix);

// CRC-32 as ZIP and ARJ store it.
std::uint32_t crc32Of(std::string_view data);

}  // namespace dosarc
