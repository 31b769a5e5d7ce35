/*
 * Tells an archive's kind from its content and hands out the archiver commands for each kind.
 * ARCTYPE turns away seven endings by name without opening the file. Otherwise it reads the first
 * ten bytes and searches them for each signature, a later match overriding an earlier one. Only
 * when nothing matches is the second-to-last byte tested for PAK. archiveTypeOf maps a kind to its
 * table row, and an unknown kind gets a default ArchiveType.
 */
#include "archive/ArcType.h"

#include <array>
#include <string_view>

#include "state/RunContext.h"

namespace quillet {

namespace {

constexpr std::size_t kHeadLength = 10;

constexpr std::array<std::string_view, 7> kExcludedEndings = {"COM", "EXE", "GIF", "PCX",
                                                              "SDA", "TXT", "TIC"};

// The last three characters are compared exactly, with no dot and no case folding: "DOTCOM" is
// excluded, "game.exe" is not. Paths shorter than three characters are never excluded.
bool hasExcludedEnding(const std::string& path) {
  if (path.size() < 3) {
    return false;
  }
  const std::string_view ending = std::string_view(path).substr(path.size() - 3);
  for (const auto excluded : kExcludedEndings) {
    if (ending == excluded) {
      return true;
    }
  }
  return false;
}

bool contains(std::string_view head, std::string_view signature) {
  return head.find(signature) != std::string_view::npos;
}

// LHA names its method in every header: "-lh0-" to "-lh7-", "-lhd-", "-lzs-", "-lz4-", "-lz5-".
// Any of them marks an LZH archive, not only "-lh5-".
bool holdsLhaMethod(std::string_view head) {
  // Each five-byte window is tried; the fourth byte is not looked at, so "-lh5-", "-lz4-" and
  // "-lhd-" all match.
  for (std::size_t at = 0; at + 5 <= head.size(); ++at) {
    const std::string_view id = head.substr(at, 5);
    if (id[0] == '-' && id[1] == 'l' && (id[2] == 'h' || id[2] == 'z') && id[4] == '-') {
      return true;
    }
  }
  return false;
}

ArchiveKind kindFromHead(std::string_view head) {
  // No test returns early: "\x1aZOO" first sets ARC, then ZOO overwrites it.
  ArchiveKind found = ArchiveKind::kUnknown;
  if (contains(head, "\x1a")) {
    found = ArchiveKind::kArc;
  }
  if (contains(head, "\x60\xea")) {
    found = ArchiveKind::kArj;
  }
  if (holdsLhaMethod(head)) {
    found = ArchiveKind::kLzh;
  }
  if (contains(head, std::string_view("PK\x03\x04", 4))) {
    found = ArchiveKind::kZip;
  }
  if (contains(head, "HLSQZ")) {
    found = ArchiveKind::kSqz;
  }
  if (contains(head, "ZOO")) {
    found = ArchiveKind::kZoo;
  }
  return found;
}

std::string readAt(DosFile& file, std::size_t length) {
  std::string bytes(length, '\0');
  std::size_t got = 0;
  // A read may return fewer bytes than asked for, so reading goes on until the length is reached
  // or a read returns nothing; the result is cut to what arrived.
  while (got < length) {
    const std::size_t step = file.read(std::span<char>(bytes).subspan(got));
    if (step == 0) {
      break;
    }
    got += step;
  }
  bytes.resize(got);
  return bytes;
}

ArchiveKind detectKind(FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, OpenMode::kInput);
  const std::uint64_t length = file->length();
  ArchiveKind found = ArchiveKind::kUnknown;
  // Only a file longer than ten bytes is examined, so a ten-byte file stays unknown; this also
  // keeps length - 2 at 9 or more.
  if (length > kHeadLength) {
    const std::string head = readAt(*file, kHeadLength);
    found = kindFromHead(head);
    if (found == ArchiveKind::kUnknown) {
      // Seeking to length - 2 and reading one byte gives the second-to-last byte; a trailing 0xFE
      // alone does not mark PAK.
      file->seek(length - 2);
      const std::string tail = readAt(*file, 1);
      if (tail.size() == 1 && static_cast<unsigned char>(tail[0]) == 0xFE) {
        found = ArchiveKind::kPak;
      }
    }
  }
  file->close();
  return found;
}

}  // namespace

ArchiveType archiveTypeOf(ArchiveKind archiveKind) {
  switch (archiveKind) {
    case ArchiveKind::kUnknown:
      break;
    case ArchiveKind::kArc:
      return {ArchiveKind::kArc, "ARC", "ARC A ", "ARC E ", "ARC L "};
    case ArchiveKind::kArj:
      return {ArchiveKind::kArj, "ARJ", "ARJ A -e ", "ARJ E -e ", "ARJ L "};
    case ArchiveKind::kLzh:
      return {ArchiveKind::kLzh, "LZH", "LHA A ", "LHA E ", "LHA L "};
    case ArchiveKind::kPak:
      return {ArchiveKind::kPak, "PAK", "PAK A ", "PAK E ", "PAK L "};
    case ArchiveKind::kZip:
      return {ArchiveKind::kZip, "ZIP", "PKZIP -A ", "PKUNZIP -E ", "PKUNZIP -V "};
    case ArchiveKind::kSqz:
      return {ArchiveKind::kSqz, "SQZ", "SQZ A ", "SQZ E ", "SQZ L "};
    case ArchiveKind::kZoo:
      return {ArchiveKind::kZoo, "ZOO", "ZOO A ", "zoo e ", "ZOO L "};
  }
  // Both kUnknown and any value outside the switch reach here and get "UNKNOWN" with empty
  // commands.
  return {};
}

ArchiveType ARCTYPE(RunContext& run, const std::string& path) {
  if (hasExcludedEnding(path)) {
    return archiveTypeOf(ArchiveKind::kUnknown);
  }
  // The file is named before it is opened, so a DosError from the open points at this path.
  run.nameFile(path);
  return archiveTypeOf(detectKind(run.fs(), path));
}

}  // namespace quillet
