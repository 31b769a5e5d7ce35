#pragma once

// The header chain of an ARJ archive: a main header, one local header per member each followed
// by the member's data, and an empty header that ends the archive. Every header carries a CRC-32.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DosStamp.h"

namespace dosarc {

struct ArjMember {
  std::size_t start = 0;  // offset of the header's 60 EA
  std::size_t end = 0;    // offset just after the member's data
  std::string name;       // stored name, directory included
  std::uint8_t hostOs = 0;
  std::uint8_t flags = 0;
  std::uint8_t method = 0;
  std::uint8_t fileType = 0;
  std::uint32_t timeStamp = 0;
  std::uint32_t packedSize = 0;
  std::uint32_t originalSize = 0;
  std::uint32_t crc = 0;

  // Archives made on Unix keep a Unix time where DOS ones keep a DOS date and time.
  DosStamp stamp() const;
  bool isEncrypted() const;
  bool isSplit() const;  // continued from or into another volume
  bool isRegularFile() const;
};

struct ArjHeaders {
  std::size_t mainHeaderEnd = 0;  // offset just after the main header and its extensions
  std::uint8_t mainFlags = 0;
  std::vector<ArjMember> members;
  std::size_t endMarker = 0;  // offset of the empty header that ends the archive

  bool isEncrypted() const;
  bool isMultiVolume() const;
  // The main header's ALTNAME flag: names kept twice, which arj 3.10 then adds without a name
  // that it or anyone reads back.
  bool hasDualNames() const;
};

// Walks the whole chain, checking every header's CRC and that every member's data lies inside
// the archive. Throws DosarcError when it cannot.
ArjHeaders parseArjHeaders(std::string_view bytes);

}  // namespace dosarc
