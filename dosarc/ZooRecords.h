#pragma once

// The parts of a ZOO archive that dosarc writes: the archive header, members (directory entry,
// leader and data), the entry that closes the chain, and new pointers in existing entries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DosStamp.h"
#include "ZooHeaders.h"

namespace dosarc {

// What a new type 2 directory entry says about its member.
struct ZooMemberFields {
  std::string directory;  // empty at the archive's root
  std::string name;       // kept as the long name too when the short-name field is too small
  int method = 0;
  DosFields stamp;
  std::uint16_t crc = 0;  // CRC-16 of the original data
  std::uint32_t originalSize = 0;
};

// An archive header whose chain starts right after it.
std::string zooArchiveHeader();

// The member to be placed at `offset`: its entry, the leader and `packed`, the entry pointing
// at the data and, as next entry, at the end of the data. Throws DosarcError when a name is too
// long for the entry.
std::string zooMember(std::size_t offset, const ZooMemberFields& fields, std::string_view packed);

// The empty entry that closes the chain.
std::string zooEndEntry();

// Points `entry`, inside `archive`, at `next`, and puts its entry CRC right again.
void setZooNext(std::string& archive, const ZooEntry& entry, std::uint32_t next);

// Points the archive header at `first`.
void setZooFirstEntry(std::string& archive, std::uint32_t first);

}  // namespace dosarc
