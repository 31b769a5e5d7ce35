/*
 * MOVE tries a rename when both paths begin with the same character. Otherwise it falls back to
 * COPY followed by deleting the source. COPY streams the source into the destination in pieces of
 * at most kCopyChunk bytes, then stamps the copy with SETFILDT. The source is removed only after
 * COPY returns, so a copy that raises leaves the source in place.
 */
#include "dos/MoveCopy.h"

#include <algorithm>
#include <vector>

#include "dos/FileDate.h"
#include "platform/DosError.h"

namespace quillet::dos {

void MOVE(FileSystem& fs, const std::string& source, const std::string& destination,
          const std::string& date, const std::string& time) {
  // The first characters compare case-sensitively, so "c:" against "C:" takes the copy path.
  const bool sameDrive = !source.empty() && !destination.empty() && source[0] == destination[0];
  if (sameDrive) {
    try {
      fs.rename(source, destination);
      return;
    } catch (const DosError& error) {
      // The letters agree but the host keeps the two places on different file systems.
      if (error.number() != dos_error::kRenameAcrossDisks) {
        throw;
      }
    }
  }
  COPY(fs, source, destination, date, time);
  fs.remove(source);
}

void COPY(FileSystem& fs, const std::string& source, const std::string& destination,
          const std::string& date, const std::string& time) {
  auto in = fs.open(source, OpenMode::kBinary);
  auto out = fs.open(destination, OpenMode::kBinary);
  std::uint64_t remaining = in->length();
  std::vector<char> buffer;
  // The do-while runs once even for an empty file, which gives a single zero-length write.
  do {
    const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kCopyChunk));
    buffer.resize(chunk);
    std::size_t got = 0;
    while (got < chunk) {
      const std::size_t step = in->read(std::span<char>(buffer).subspan(got));
      // A read that yields nothing before the chunk is full means the file ended sooner than its
      // length said. This raises "input past end".
      if (step == 0) {
        throw DosError(dos_error::kInputPastEnd, source);
      }
      got += step;
    }
    out->write(std::string_view(buffer.data(), chunk));
    remaining -= chunk;
  } while (remaining > 0);
  in->close();
  out->close();
  int ignored = 0;
  // A failed stamp is ignored, and the copy still counts as done.
  SETFILDT(fs, destination, date, time, ignored);
}

}  // namespace quillet::dos
