/*
 * Reads, renumbers and writes the trailer of PAK records. readTrailer walks the records from
 * offset 0 until the FE 00 end mark, and parsePakTrailer turns any DosarcError it raises into
 * nullopt. renumberedWithout removes the records of dropped members and renumbers the rest.
 * pakTrailerBytes writes records back in the same layout readTrailer reads.
 */
#include "PakTrailer.h"

#include <algorithm>

#include "DosarcError.h"
#include "LittleEndian.h"

namespace dosarc {
namespace {

constexpr std::uint8_t kRecordMark = 0xFE;
constexpr std::uint8_t kEndType = 0;
// The 8 header bytes are the mark, the type, a 16-bit file number and a 32-bit data length.
constexpr std::size_t kRecordHeader = 8;

PakTrailer readTrailer(std::string_view bytes) {
  PakTrailer trailer;
  std::size_t offset = 0;
  for (;;) {
    // Each record must start with FE. Any other byte there means the bytes do not form a trailer.
    if (readU8(bytes, offset) != kRecordMark) {
      throw DosarcError("not a PAK trailer");
    }
    const std::uint8_t type = readU8(bytes, offset + 1);
    if (type == kEndType) {
      // The size includes the two closing bytes, so a bare FE 00 gives size 2 and no records.
      trailer.size = offset + 2;
      return trailer;
    }
    PakRecord record;
    record.type = type;
    record.fileNumber = readU16(bytes, offset + 2);
    const std::size_t length = readU32(bytes, offset + 4);
    record.data = std::string(sliceOf(bytes, offset + kRecordHeader, length));
    trailer.records.push_back(std::move(record));
    // The next record starts right after this one's data, and a length of 0 moves on by exactly 8
    // bytes.
    offset += kRecordHeader + length;
  }
}

}  // namespace

std::optional<PakTrailer> parsePakTrailer(std::string_view bytes) {
  // Only DosarcError is turned into nullopt, so a bad mark and a record running past the end both
  // give nullopt.
  try {
    return readTrailer(bytes);
  } catch (const DosarcError&) {
    return std::nullopt;
  }
}

std::vector<PakRecord> renumberedWithout(std::span<const PakRecord> records,
                                         std::span<const std::size_t> removed) {
  std::vector<PakRecord> kept;
  for (const PakRecord& record : records) {
    const std::size_t number = record.fileNumber;
    // Number 0, the archive's own record, is never dropped. Since removed numbers count from 1,
    // none of them lies below 0, so it also keeps its number.
    if (number != 0 && std::find(removed.begin(), removed.end(), number) != removed.end()) {
      continue;
    }
    // Each member moves down by the number of removed members below it. For example, with {2, 4}
    // removed, member 5 becomes 3, member 3 becomes 2 and member 1 stays 1.
    const auto below = std::count_if(removed.begin(), removed.end(),
                                     [number](std::size_t gone) { return gone < number; });
    PakRecord moved = record;
    moved.fileNumber = static_cast<std::uint16_t>(number - static_cast<std::size_t>(below));
    kept.push_back(std::move(moved));
  }
  return kept;
}

std::string pakTrailerBytes(std::span<const PakRecord> records) {
  std::string bytes;
  for (const PakRecord& record : records) {
    appendU8(bytes, kRecordMark);
    appendU8(bytes, record.type);
    appendU16(bytes, record.fileNumber);
    appendU32(bytes, static_cast<std::uint32_t>(record.data.size()));
    bytes += record.data;
  }
  // The FE 00 end mark is always written, even when there are no records.
  appendU8(bytes, kRecordMark);
  appendU8(bytes, kEndType);
  return bytes;
}

}  // namespace dosarc
