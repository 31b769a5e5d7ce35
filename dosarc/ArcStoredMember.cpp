/*
 * Builds the bytes of one stored ARC member. It refuses a name that leaves no room for its closing
 * NUL and data whose size does not fit 32 bits. It then writes the marker, method 2, the
 * NUL-padded name, the size, the DOS date and time and the CRC-16, and appends the data unchanged.
 */
#include "ArcStoredMember.h"

#include <cstdint>

#include "DosStamp.h"
#include "DosarcError.h"
#include "LittleEndian.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {
namespace {

constexpr std::uint8_t kMarker = 0x1A;
constexpr std::uint8_t kStoredMethod = 2;
// Thirteen bytes hold the name and its closing NUL: an 8.3 name fits.
constexpr std::size_t kNameField = 13;

}  // namespace

std::string arcStoredMember(const AddedFile& file) {
  // The field holds at most 12 name bytes and a NUL: "FILE_ID.DIZ" (11 bytes) is followed by two
  // NULs.
  if (file.name.size() >= kNameField) {
    throw DosarcError(file.name + ": name too long for an ARC header");
  }
  if (file.data.size() > 0xFFFFFFFFu) {
    throw DosarcError(file.name + " is too large for an ARC archive");
  }
  const auto size = static_cast<std::uint32_t>(file.data.size());
  const DosFields stamp = dosFieldsFromUnix(file.mtime);
  std::string header;
  appendU8(header, kMarker);
  appendU8(header, kStoredMethod);
  header += file.name;
  header.append(kNameField - file.name.size(), '\0');
  appendU32(header, size);
  appendU16(header, stamp.date);
  appendU16(header, stamp.time);
  appendU16(header, decode::crc16Arc(file.data));
  // Method 2 keeps the data as it is, so both size fields carry the same count.
  appendU32(header, size);
  return header + file.data;
}

}  // namespace dosarc
