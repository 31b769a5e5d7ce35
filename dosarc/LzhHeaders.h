#pragma once

// The header chain of an LZH archive, walked by our own code for the one thing no library
// offers: the byte ranges of the members, so that members can be dropped and one appended.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dosarc {

struct LzhEntry {
  std::size_t start = 0;  // offset of the header
  std::size_t end = 0;    // offset just after the member's data
  std::string path;       // directory and name, '/' separated
  bool isDirectory = false;
};

struct LzhHeaders {
  std::vector<LzhEntry> entries;
  // Offset of the 00 byte that ends the archive; the archive's size when it has none.
  std::size_t endOffset = 0;
};

// Walks headers of levels 0 to 3 up to the end of the archive, checking the level 0 and 1
// header checksums and that every member lies inside the archive. Throws DosarcError when it
// cannot.
LzhHeaders parseLzhHeaders(std::string_view bytes);

}  // namespace dosarc
