#pragma once

#include <cstddef>
#include <string>

#include "platform/FileSystem.h"

namespace quillet::dos {

// The copy moves at most this many bytes at a time.
constexpr std::size_t kCopyChunk = 16384;

// Puts a file under a new name: a rename when both names start with the same character (the same
// drive) and the host can rename between them, else a copy stamped with `date` and `time` and the
// deletion of the source. Failures raise DosError.
void MOVE(FileSystem& fs, const std::string& source, const std::string& destination,
          const std::string& date, const std::string& time);

// Copies source to a new destination in chunks and stamps it with `date` and `time`.
void COPY(FileSystem& fs, const std::string& source, const std::string& destination,
          const std::string& date, const std::string& time);

}  // namespace quillet::dos
