#pragma once

// The header chain of an ARC archive, which PAK shares: a header per member followed by its data,
// then the two bytes 1A 00. PAK may add a trailer of extra records after them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DosStamp.h"

namespace dosarc {

struct ArcEntry {
  std::size_t start = 0;      // offset of the header's 1A
  std::size_t dataStart = 0;  // offset of the member's data
  std::size_t end = 0;        // offset just after the data
  std::uint8_t method = 0;    // 1 and 2 stored, 3 to 9 ARC methods, 10 and 11 PAK methods
  std::string name;
  std::uint32_t packedSize = 0;
  std::uint32_t originalSize = 0;
  DosFields stamp;
  std::uint16_t crc = 0;

  bool isStored() const { return method == 1 || method == 2; }
};

struct ArcHeaders {
  std::vector<ArcEntry> entries;
  // Offset of the 1A 00 that ends the members; the archive's size when it has none.
  std::size_t endOffset = 0;
  bool hasEndMarker = false;
};

// Walks the whole chain, checking that every member lies inside the archive and uses a method
// ARC or PAK knows. Throws DosarcError when it cannot.
ArcHeaders parseArcHeaders(std::string_view bytes);

}  // namespace dosarc
