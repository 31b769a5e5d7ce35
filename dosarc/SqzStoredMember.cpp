/*
 * Builds one SQZ member that is stored uncompressed. The fields run in order: method, the packed
 * and original sizes (equal here), DOS time and date, attribute, the CRC-32 of the data, then the
 * name. A count byte and a byteSum of those fields come before them, and the data follows
 * unchanged.
 */
#include "SqzStoredMember.h"

#include <cstdint>

#include "DosStamp.h"
#include "DosarcError.h"
#include "LittleEndian.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {
namespace {

constexpr std::uint8_t kStoredMethod = 0;
constexpr std::uint8_t kArchiveAttribute = 0x20;
// The first byte of a member header counts its fields, 18 bytes besides the name.
constexpr std::size_t kFixedFields = 18;
// The count byte written at the front holds 18 plus the name length and must fit in one byte, so a
// name may be at most 0xFF - 18 = 237 bytes.
constexpr std::size_t kLongestName = 0xFF - kFixedFields;

}  // namespace

std::string sqzStoredMember(const AddedFile& file) {
  if (file.name.empty() || file.name.size() > kLongestName) {
    throw DosarcError(file.name + ": name does not fit an SQZ header");
  }
  if (file.data.size() > 0xFFFFFFFFu) {
    throw DosarcError(file.name + " is too large for an SQZ archive");
  }
  const auto size = static_cast<std::uint32_t>(file.data.size());
  const DosFields stamp = dosFieldsFromUnix(file.mtime);
  std::string fields;
  appendU8(fields, kStoredMethod);
  appendU32(fields, size);
  // The same value goes in twice because a stored member's packed size equals its original size.
  appendU32(fields, size);
  appendU16(fields, stamp.time);
  appendU16(fields, stamp.date);
  appendU8(fields, kArchiveAttribute);
  appendU32(fields, decode::crc32(file.data));
  fields += file.name;
  std::string header;
  appendU8(header, static_cast<std::uint8_t>(fields.size()));
  // The sum covers the fields and the name, but not the count byte before it or the data after it.
  appendU8(header, decode::byteSum(fields));
  return header + fields + file.data;
}

}  // namespace dosarc
