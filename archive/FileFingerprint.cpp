/*
 * Streams the file in 64 KiB chunks through zlib's running CRC-32, adding each chunk's byte count
 * to the length.
 */
#include "archive/FileFingerprint.h"

#include <zlib.h>

#include <vector>

namespace quillet {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

FileFingerprint fingerprintOf(FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, OpenMode::kInput);
  std::vector<char> buffer(kChunk);
  FileFingerprint print;
  // A null buffer makes crc32 return the starting value for the running CRC.
  uLong crc = crc32(0L, Z_NULL, 0);
  for (std::size_t got = file->read(buffer); got > 0; got = file->read(buffer)) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
    print.length += got;
  }
  file->close();
  print.crc = static_cast<std::uint32_t>(crc);
  return print;
}

}  // namespace quillet
