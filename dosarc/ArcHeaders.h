#pragma once

// The header chain of an ARC archive, which PAK shares: a header per member followed by its data,
// then the two bytes 1A 00. PAK may add a trailer of extra records after them. The chain is read
// by the decode library's listing; this is the check that it is whole before dosarc acts on it.

#include <cstddef>
#include <string_view>
#include <vector>

#include "dosarc/decode/ArcReader.h"

namespace dosarc {

using ArcEntry = decode::ArcMember;

struct ArcHeaders {
  std::vector<ArcEntry> entries;
  // Offset of the 1A 00 that ends the members; the archive's size when it has none.
  std::size_t endOffset = 0;
  bool hasEndMarker = false;
};

// Walks the whole chain, checking that every member lies inside the archive and uses a method
// ARC or PAK knows. Throws DosarcError when it cannot.
ArcHeaders parseArcHeaders(std::string_view bytes);

// Methods 1 and 2 keep the data as it is.
bool isStored(const ArcEntry& entry);

// Offset just after the member's data.
std::size_t dataEnd(const ArcEntry& entry);

}  // namespace dosarc
