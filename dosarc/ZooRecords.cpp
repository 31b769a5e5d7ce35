/*
 * Writes ZOO archive pieces as byte strings: the archive header, type 2 member entries with the
 * leader and data, the closing entry, and later changes to the chain pointers. entryBytes lays a
 * type 2 entry out field by field at the offsets ZooLayout names, and writeEntryCrc seals it.
 * zooMember calls entryBytes twice: the first time with zero pointers only to learn the entry
 * size, the second time with the real data and next offsets. Offsets are refused by offsetField
 * when they do not fit in 32 bits.
 */
#include "ZooRecords.h"

#include "DosarcError.h"
#include "LittleEndian.h"
#include "ZooLayout.h"

namespace dosarc {
namespace {

constexpr std::string_view kHeaderText = "ZOO 2.10 Archive.\x1A";
constexpr std::size_t kHeaderTextField = 20;
constexpr std::uint8_t kArchiveMajorVersion = 2;
constexpr std::uint8_t kArchiveMinorVersion = 0;
constexpr std::uint8_t kArchiveHeaderType = 1;
constexpr std::uint8_t kLzhMethod = 2;
constexpr std::uint8_t kUnknownTimeZone = 127;
// Long names and directories count their closing NUL in one byte.
constexpr std::size_t kLongestVariableName = 0xFF - 1;

std::string withNul(std::string_view text) {
  if (text.size() > kLongestVariableName) {
    throw DosarcError(std::string(text) + ": name too long for a ZOO entry");
  }
  // An empty text stays empty, so its size byte is 0 rather than counting a lone NUL.
  return text.empty() ? std::string() : std::string(text) + '\0';
}

// Long name, directory, then system, attributes and version fields left at zero, as ZOO itself
// leaves them for DOS files.
std::string variablePart(const ZooMemberFields& fields) {
  // Names of 13 characters or more get a long name, since the short-name field holds only 12
  // characters plus its NUL.
  const bool needsLongName = fields.name.size() >= zoo::kShortNameField;
  const std::string longName = needsLongName ? withNul(fields.name) : "";
  const std::string directory = withNul(fields.directory);
  std::string part;
  appendU8(part, static_cast<std::uint8_t>(longName.size()));
  appendU8(part, static_cast<std::uint8_t>(directory.size()));
  part += longName + directory;
  // The 8 zero bytes follow the names.
  part.append(2 + 3 + 1 + 2, '\0');
  return part;
}

std::string shortNameField(std::string_view name) {
  // The field is cut to 12 characters and padded to 13, so it always ends in a NUL.
  std::string field(name.substr(0, zoo::kShortNameField - 1));
  field.resize(zoo::kShortNameField, '\0');
  return field;
}

void writeEntryCrc(std::string& entry) {
  entry.replace(zoo::kEntryCrcAt, 2, 2, '\0');
  std::string crc;
  appendU16(crc, zoo::entryCrc(entry));
  entry.replace(zoo::kEntryCrcAt, 2, crc);
}

std::string entryBytes(const ZooMemberFields& fields, std::uint32_t next, std::uint32_t data,
                       std::uint32_t packedSize) {
  const std::string variable = variablePart(fields);
  // LZH members need ZOO 2.1 to be read; the others 1.0.
  const bool lzh = fields.method == kLzhMethod;
  std::string entry;
  appendU32(entry, zoo::kTag);
  appendU8(entry, zoo::kEntryType);
  appendU8(entry, static_cast<std::uint8_t>(fields.method));
  appendU32(entry, next);
  appendU32(entry, data);
  appendU16(entry, fields.stamp.date);
  appendU16(entry, fields.stamp.time);
  appendU16(entry, fields.crc);
  appendU32(entry, fields.originalSize);
  appendU32(entry, packedSize);
  appendU8(entry, lzh ? 2 : 1);
  appendU8(entry, lzh ? 1 : 0);
  entry.append(2 + 4 + 2, '\0');  // not deleted, no structure, no comment
  entry += shortNameField(fields.name);
  // At most 255 + 255 + 2 + 8 = 520 bytes, which fits in 16 bits.
  appendU16(entry, static_cast<std::uint16_t>(variable.size()));
  appendU8(entry, kUnknownTimeZone);
  // These two zero bytes are the entry CRC field at offset 54, filled in by writeEntryCrc.
  appendU16(entry, 0);
  entry += variable;
  writeEntryCrc(entry);
  return entry;
}

std::uint32_t offsetField(std::size_t offset) {
  // Any offset above 32 bits is refused rather than silently cut.
  if (offset > 0xFFFFFFFFu) {
    throw DosarcError("ZOO archive would grow beyond 4 GiB");
  }
  return static_cast<std::uint32_t>(offset);
}

}  // namespace

std::string zooArchiveHeader() {
  std::string header(kHeaderText);
  header.resize(kHeaderTextField, '\0');
  appendU32(header, zoo::kTag);
  appendU32(header, zoo::kArchiveHeaderSize);
  // 0 - 42 wraps around, and the cast keeps the 32-bit negation that firstEntryOffset requires to
  // sum to 0 with 42.
  appendU32(header, static_cast<std::uint32_t>(0 - zoo::kArchiveHeaderSize));
  appendU8(header, kArchiveMajorVersion);
  appendU8(header, kArchiveMinorVersion);
  appendU8(header, kArchiveHeaderType);
  // 20 + 4 + 4 + 4 + 3 + 7 bytes make the 42-byte header.
  header.append(4 + 2 + 1, '\0');  // no archive comment, no versioning
  return header;
}

std::string zooMember(std::size_t offset, const ZooMemberFields& fields, std::string_view packed) {
  // The entry's size depends only on its fields, not on the pointers, so a first call with zeros
  // measures it.
  const std::size_t entrySize = entryBytes(fields, 0, 0, 0).size();
  // For "ONE.TXT" at 42, with no directory, the entry is 66 bytes, the data starts at 42 + 66 + 5
  // = 113, and 5 bytes of data put next at 118.
  const std::size_t data = offset + entrySize + zoo::kLeader.size();
  return entryBytes(fields, offsetField(data + packed.size()), offsetField(data),
                    offsetField(packed.size())) +
         std::string(zoo::kLeader) + std::string(packed);
}

std::string zooEndEntry() {
  std::string entry;
  appendU32(entry, zoo::kTag);
  appendU8(entry, zoo::kEntryType);
  // All other fields are zero, including the next pointer, which closes the chain.
  entry.resize(zoo::kEntrySize, '\0');
  writeEntryCrc(entry);
  return entry;
}

void setZooNext(std::string& archive, const ZooEntry& entry, std::uint32_t next) {
  std::string raw = archive.substr(entry.offset, entry.size);
  std::string field;
  appendU32(field, next);
  raw.replace(zoo::kNextAt, 4, field);
  // Type 1 entries end before the CRC field, so only type 2 entries get a new CRC.
  if (entry.type == zoo::kEntryType) {
    writeEntryCrc(raw);
  }
  archive.replace(entry.offset, entry.size, raw);
}

void setZooFirstEntry(std::string& archive, std::uint32_t first) {
  std::string fields;
  appendU32(fields, first);
  // The negation is written with the offset, so the pair keeps summing to 0.
  appendU32(fields, static_cast<std::uint32_t>(0 - first));
  archive.replace(zoo::kFirstEntryAt, fields.size(), fields);
}

}  // namespace dosarc
