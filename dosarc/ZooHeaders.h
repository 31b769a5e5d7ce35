#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DosStamp.h"

namespace dosarc {

// One directory entry of a ZOO archive.
struct ZooEntry {
  std::size_t offset = 0;  // where the entry starts
  std::size_t size = 0;    // its bytes, the variable part included
  std::uint8_t type = 0;   // 1 the oldest layout, 2 with a variable part and its own CRC
  int method = 0;          // 0 stored, 1 LZD, 2 LZH
  std::uint32_t next = 0;
  std::uint32_t dataOffset = 0;
  DosFields stamp;
  std::uint16_t crc = 0;  // CRC-16 of the original data
  std::uint32_t originalSize = 0;
  std::uint32_t packedSize = 0;
  bool deleted = false;
  std::string name;  // the long name if there is one, else the short one; directory in front

  std::size_t dataEnd() const { return std::size_t{dataOffset} + packedSize; }
};

struct ZooHeaders {
  std::vector<ZooEntry> entries;  // the chain in order, deleted entries included
  ZooEntry endEntry;              // the entry that closes the chain
};

// Follows the whole chain from the archive header, checking tags, entry CRCs, that every entry
// and every member's data lies inside the archive, that the chain only ever points forward, and
// that each member uses a method ZOO knows. Throws DosarcError when it cannot.
ZooHeaders parseZooHeaders(std::string_view bytes);

}  // namespace dosarc
