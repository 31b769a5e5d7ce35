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
  // The oldest ARJ version that extracts the member.
  std::uint8_t extractVersion = 0;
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
  bool isStored() const;
  // Whether the member needs a newer ARJ than arj 3.10, which skips it.
  bool needsNewerArj() const;
};

struct ArjHeaders {
  std::size_t mainHeaderEnd = 0;  // offset just after the main header and its extensions
  std::uint8_t mainFlags = 0;
  std::uint8_t lastChapter = 0;  // 0 unless the archive keeps chapters (arj ac)
  std::vector<ArjMember> members;
  std::size_t endMarker = 0;  // offset of the empty header that ends the archive

  bool isEncrypted() const;
  bool isMultiVolume() const;
  // The main header's ALTNAME flag: names kept twice, which arj 3.10 then adds without a name
  // that it or anyone reads back.
  bool hasDualNames() const;
  // Whether arj 3.10 extracts members with no condition set by the whole archive. It refuses one
  // marked with an ANSI code page (without -hy) and one with dual names that it cannot open,
  // verifies a security envelope first, and of a chapter archive extracts the members of the last
  // chapter only.
  bool arjExtractsPlainly() const;
};

// Walks the whole chain, checking every header's CRC and that every member's data lies inside
// the archive. Throws DosarcError when it cannot.
ArjHeaders parseArjHeaders(std::string_view bytes);

}  // namespace dosarc
