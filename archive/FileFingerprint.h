#pragma once

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace quillet {

// A file's length and the CRC-32 of all its bytes: enough to tell whether a program changed it.
struct FileFingerprint {
  std::uint64_t length = 0;
  std::uint32_t crc = 0;
  friend bool operator==(const FileFingerprint&, const FileFingerprint&) = default;
};

// Reads the whole file through the platform. A file that cannot be opened raises DosError.
FileFingerprint fingerprintOf(FileSystem& fs, const std::string& path);

}  // namespace quillet
