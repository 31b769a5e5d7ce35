#pragma once

// Test archives with level 2 LZH headers, which no Debian tool writes: Unix time, file and
// directory names in extended headers, and a header CRC in the common extended header.

#include <ctime>
#include <string>

namespace dosarc::test {

// A stored (-lh0-) member with a level 2 header. `directory` uses '/' and may be empty.
std::string lzhLevel2Member(const std::string& directory, const std::string& name,
                            const std::string& data, std::time_t mtime);

}  // namespace dosarc::test
