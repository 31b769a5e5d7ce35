#pragma once

// The trailer PAK writes after an archive's closing 1A 00: records "FE type filenumber length
// data" (type 1 a remark, 2 a path; file number 0 the archive itself, members counted from 1),
// closed by FE 00. Records name members by number, so dropping a member renumbers them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dosarc {

struct PakRecord {
  std::uint8_t type = 0;
  std::uint16_t fileNumber = 0;
  std::string data;
};

struct PakTrailer {
  std::vector<PakRecord> records;
  std::size_t size = 0;  // bytes taken, the closing FE 00 included
};

// The trailer at the start of `bytes`, or nullopt when they do not form one.
std::optional<PakTrailer> parsePakTrailer(std::string_view bytes);

// The records once the members numbered `removed` (counted from 1) are gone: their own records
// are dropped and later members move down.
std::vector<PakRecord> renumberedWithout(std::span<const PakRecord> records,
                                         std::span<const std::size_t> removed);

// The records in trailer form, closed by FE 00.
std::string pakTrailerBytes(std::span<const PakRecord> records);

}  // namespace dosarc
