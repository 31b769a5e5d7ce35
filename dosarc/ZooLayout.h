#pragma once

// Where the fields of a ZOO archive stand: the archive header, and the directory entries that
// form a chain through the archive, each pointing at its member's data and at the next entry.
// The chain ends with an entry whose next pointer is 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dosarc/decode/Checksums.h"

namespace dosarc::zoo {

inline constexpr std::uint32_t kTag = 0xFDC4A7DC;

// Archive header: a text, the tag, the first entry's offset and its negation, versions, and in
// all but the oldest archives the archive comment.
inline constexpr std::size_t kHeaderTagAt = 20;
inline constexpr std::size_t kFirstEntryAt = 24;
inline constexpr std::size_t kFirstEntryNegatedAt = 28;
inline constexpr std::size_t kOldArchiveHeaderSize = 34;
inline constexpr std::size_t kArchiveHeaderSize = 42;

// Directory entry. Type 1 ends after the short name; type 2 adds the size of a variable part,
// a time zone and the entry's own CRC, then the variable part (long name, directory, system).
inline constexpr std::size_t kTypeAt = 4;
inline constexpr std::size_t kMethodAt = 5;
inline constexpr std::size_t kNextAt = 6;
inline constexpr std::size_t kDataAt = 10;
inline constexpr std::size_t kDateAt = 14;
inline constexpr std::size_t kTimeAt = 16;
inline constexpr std::size_t kDataCrcAt = 18;
inline constexpr std::size_t kOriginalSizeAt = 20;
inline constexpr std::size_t kPackedSizeAt = 24;
inline constexpr std::size_t kDeletedAt = 30;
inline constexpr std::size_t kShortNameAt = 38;
inline constexpr std::size_t kShortNameField = 13;
inline constexpr std::size_t kVariableSizeAt = 51;
inline constexpr std::size_t kEntryCrcAt = 54;
inline constexpr std::size_t kOldEntrySize = 51;
inline constexpr std::size_t kEntrySize = 56;
inline constexpr std::uint8_t kOldEntryType = 1;
inline constexpr std::uint8_t kEntryType = 2;

// Five bytes ZOO writes in front of every member's data.
inline constexpr std::string_view kLeader("@)#(\0", 5);

// The CRC-16 a type 2 entry keeps of itself, taken with its own field as zero.
inline std::uint16_t entryCrc(std::string_view entry) {
  std::string zeroed(entry);
  zeroed.replace(kEntryCrcAt, 2, 2, '\0');
  return decode::crc16Arc(zeroed);
}

}  // namespace dosarc::zoo
