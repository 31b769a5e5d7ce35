#pragma once

// Test archives of the kinds that no Debian program writes (ZOO, SQZ), and changes to archives
// that keep their header checksums right, so that a test reaches the check it means.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ZooLayout.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc::test {

using Files = std::vector<std::pair<std::string, std::string>>;

// A ZOO archive of stored members, in order. A name with a '/' keeps what is in front of it as
// the entry's directory, as ZOO stores paths.
void makeZoo(const fs::path& archive, const Files& files);

// An SQZ archive of stored members, in order, closed as SQZ closes its archives.
void makeSqz(const fs::path& archive, const Files& files);

// A copy of the genuine sample `relative` (below unarc-rs) in `directory`, changed by `change`.
fs::path changedSample(const fs::path& directory, const std::string& relative,
                       const std::function<void(std::string&)>& change);

void putU32(std::string& bytes, std::size_t offset, std::uint32_t value);

// Offset of the first entry in the ZOO archives ZOO 2.10 and we write, and of the first member in
// an SQZ archive.
inline constexpr std::size_t kFirstZooEntry = zoo::kArchiveHeaderSize;
inline constexpr std::size_t kFirstSqzMember = 8;

// Changes the ZOO directory entry at `offset` and puts its entry CRC right again.
void patchZooEntry(std::string& bytes, std::size_t offset,
                   const std::function<void(std::string&)>& change);

// Changes the fields of the SQZ member header at `offset` (the bytes after its size and checksum)
// and puts its checksum right again.
void patchSqzMember(std::string& bytes, std::size_t offset,
                    const std::function<void(std::string&)>& change);

// Changes the ARJ basic header that starts at `offset` (the main header's at 0) and puts its CRC
// right again.
std::string patchArjHeader(std::string bytes, std::size_t offset,
                           const std::function<void(std::string&)>& change);

// The same for the basic header of member `index`.
std::string patchArjMember(std::string bytes, std::size_t index,
                           const std::function<void(std::string&)>& change);

}  // namespace dosarc::test
