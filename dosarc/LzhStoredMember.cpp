/*
 * Encodes one file as a level 0 LZH member with method -lh0-. The packed and original sizes are
 * equal because the data is stored unchanged. The size byte and checksum byte are patched in once
 * the rest of the header is complete, and the result is laid out as readLevel01 in LzhHeaders.cpp
 * reads it back.
 */
#include "LzhStoredMember.h"

#include <cstdint>

#include "DosStamp.h"
#include "DosarcError.h"
#include "LittleEndian.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {
namespace {

constexpr std::uint8_t kArchiveAttribute = 0x20;
constexpr std::uint8_t kLevel0 = 0;
// The header size is one byte and counts 22 bytes besides the name.
constexpr std::size_t kLongestName = 0xFF - 22;

}  // namespace

std::string lzhStoredMember(const AddedFile& file) {
  // 22 fixed bytes plus a name of at most 233 bytes keep the header size within its single byte.
  if (file.name.size() > kLongestName) {
    throw DosarcError(file.name + ": name too long for an LZH header");
  }
  if (file.data.size() > 0xFFFFFFFFu) {
    throw DosarcError(file.name + " is too large for an LZH archive");
  }
  const auto size = static_cast<std::uint32_t>(file.data.size());
  const DosFields stamp = dosFieldsFromUnix(file.mtime);
  // These two zero bytes hold the places of the size and the checksum, which can only be filled
  // once the header's length is known.
  std::string header(2, '\0');
  header += "-lh0-";
  appendU32(header, size);
  appendU32(header, size);
  appendU16(header, stamp.time);
  appendU16(header, stamp.date);
  appendU8(header, kArchiveAttribute);
  appendU8(header, kLevel0);
  appendU8(header, static_cast<std::uint8_t>(file.name.size()));
  header += file.name;
  // The CRC ends the header, so both the size byte and the checksum count it.
  appendU16(header, decode::crc16Arc(file.data));
  // The size leaves out the first two bytes. For "ONE.TXT" the header is 31 bytes long and byte 0
  // becomes 29.
  header[0] = static_cast<char>(header.size() - 2);
  // Sums everything after the first two bytes, which is the same range requireLevel01Checksum
  // checks.
  header[1] = static_cast<char>(decode::byteSum(std::string_view(header).substr(2)));
  return header + file.data;
}

}  // namespace dosarc
