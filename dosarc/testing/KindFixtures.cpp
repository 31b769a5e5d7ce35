/*
 * Builds small ZOO and SQZ archives of stored members for tests, and edits archives while
 * recomputing the header checksum that each edit would otherwise break. makeZoo and makeSqz join
 * per-member records onto a fixed opening and append a closing record. The patch functions cut out
 * one header, hand it to the caller's change, then write a fresh CRC or byte sum before splicing
 * it back. patchArjMember finds a member's header through parseArjHeaders and then delegates to
 * patchArjHeader.
 */
#include "dosarc/testing/KindFixtures.h"

#include "ArchiveKind.h"
#include "ArjHeaders.h"
#include "LittleEndian.h"
#include "SqzStoredMember.h"
#include "ZooLayout.h"
#include "ZooRecords.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc::test {

void makeZoo(const fs::path& archive, const Files& files) {
  std::string bytes = zooArchiveHeader();
  for (const auto& [path, data] : files) {
    const std::size_t slash = path.rfind('/');
    ZooMemberFields fields;
    // A path is split at its last slash: "a/b/c.txt" gives directory "a/b" and name "c.txt", "/x"
    // gives directory "/" rather than an empty one, and "x" gives an empty directory.
    fields.directory = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
    fields.name = slash == std::string::npos ? path : path.substr(slash + 1);
    fields.crc = decode::crc16Arc(data);
    fields.originalSize = static_cast<std::uint32_t>(data.size());
    // The archive's current length is the offset at which this member begins, because each member
    // is appended at the end.
    bytes += zooMember(bytes.size(), fields, data);
  }
  writeHostFile(archive, bytes + zooEndEntry());
}

void makeSqz(const fs::path& archive, const Files& files) {
  // The constructor with an explicit length keeps the embedded NUL bytes, where a C-string
  // constructor would stop at the first one.
  std::string bytes("HLSQZ1\x00\x03", 8);
  for (const auto& [name, data] : files) {
    bytes += sqzStoredMember(AddedFile{name, data, 0});
  }
  writeHostFile(archive, bytes + std::string("\x03\x05\x00HLSQZ\x00", 9));
}

fs::path changedSample(const fs::path& directory, const std::string& relative,
                       const std::function<void(std::string&)>& change) {
  std::string bytes = readHostFile(samplesFolder() / "unarc-rs" / relative);
  change(bytes);
  const fs::path copy = directory / fs::path(relative).filename();
  writeHostFile(copy, bytes);
  return copy;
}

void putU32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  std::string field;
  appendU32(field, value);
  // Four bytes are overwritten in place, so every other byte keeps its offset.
  bytes.replace(offset, 4, field);
}

void patchZooEntry(std::string& bytes, std::size_t offset,
                   const std::function<void(std::string&)>& change) {
  // The span is the fixed entry size plus the 16-bit variable-part length. It is read before the
  // change, so the original span is the one replaced.
  const std::size_t size = zoo::kEntrySize + readU16(bytes, offset + zoo::kVariableSizeAt);
  std::string entry = bytes.substr(offset, size);
  change(entry);
  std::string crc;
  // The CRC is computed only after the change, so it covers the changed entry.
  appendU16(crc, zoo::entryCrc(entry));
  entry.replace(zoo::kEntryCrcAt, 2, crc);
  bytes.replace(offset, size, entry);
}

void patchSqzMember(std::string& bytes, std::size_t offset,
                    const std::function<void(std::string&)>& change) {
  // The member starts with one size byte and one checksum byte, followed by `size` field bytes.
  // The checksum is the byte sum of those fields, cut to one byte by the char cast.
  const std::size_t size = readU8(bytes, offset);
  std::string fields = bytes.substr(offset + 2, size);
  change(fields);
  bytes[offset + 1] = static_cast<char>(decode::byteSum(fields));
  bytes.replace(offset + 2, size, fields);
}

std::string patchArjHeader(std::string bytes, std::size_t offset,
                           const std::function<void(std::string&)>& change) {
  // An ARJ header has its 16-bit basic-header size at offset+2, the basic header from offset+4,
  // and a CRC-32 after it. For example, size 30 gives basic bytes offset+4 to offset+33 and the
  // CRC at offset+34.
  const std::size_t size = readU16(bytes, offset + 2);
  std::string basic = bytes.substr(offset + 4, size);
  change(basic);
  bytes.replace(offset + 4, size, basic);
  std::string crc;
  appendU32(crc, decode::crc32(basic));
  bytes.replace(offset + 4 + size, 4, crc);
  return bytes;
}

std::string patchArjMember(std::string bytes, std::size_t index,
                           const std::function<void(std::string&)>& change) {
  // at() throws std::out_of_range for an index past the last member.
  const std::size_t start = parseArjHeaders(bytes).members.at(index).start;
  return patchArjHeader(std::move(bytes), start, change);
}

}  // namespace dosarc::test
