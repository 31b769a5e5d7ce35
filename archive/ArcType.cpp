#include "archive/ArcType.h"

#include <array>
#include <string_view>

#include "state/RunContext.h"

namespace quillet {

namespace {

constexpr std::size_t kHeadLength = 10;

constexpr std::array<std::string_view, 7> kExcludedEndings = {"COM", "EXE", "GIF", "PCX",
                                                              "SDA", "TXT", "TIC"};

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
  for (std::size_t at = 0; at + 5 <= head.size(); ++at) {
    const std::string_view id = head.substr(at, 5);
    if (id[0] == '-' && id[1] == 'l' && (id[2] == 'h' || id[2] == 'z') && id[4] == '-') {
      return true;
    }
  }
  return false;
}

int kindFromHead(std::string_view head) {
  int found = kind::kUnknown;
  if (contains(head, "\x1a")) {
    found = kind::kArc;
  }
  if (contains(head, "\x60\xea")) {
    found = kind::kArj;
  }
  if (holdsLhaMethod(head)) {
    found = kind::kLzh;
  }
  if (contains(head, std::string_view("PK\x03\x04", 4))) {
    found = kind::kZip;
  }
  if (contains(head, "HLSQZ")) {
    found = kind::kSqz;
  }
  if (contains(head, "ZOO")) {
    found = kind::kZoo;
  }
  return found;
}

std::string readAt(DosFile& file, std::size_t length) {
  std::string bytes(length, '\0');
  std::size_t got = 0;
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

int detectKind(FileSystem& fs, const std::string& path) {
  auto file = fs.open(path, OpenMode::kInput);
  const std::uint64_t length = file->length();
  int found = kind::kUnknown;
  if (length > kHeadLength) {
    const std::string head = readAt(*file, kHeadLength);
    found = kindFromHead(head);
    if (found == kind::kUnknown) {
      file->seek(length - 2);
      const std::string tail = readAt(*file, 1);
      if (tail.size() == 1 && static_cast<unsigned char>(tail[0]) == 0xFE) {
        found = kind::kPak;
      }
    }
  }
  file->close();
  return found;
}

}  // namespace

ArchiveType archiveTypeOf(int archiveKind) {
  switch (archiveKind) {
    case kind::kArc:
      return {kind::kArc, "ARC", "ARC A ", "ARC E ", "ARC L "};
    case kind::kArj:
      return {kind::kArj, "ARJ", "ARJ A -e ", "ARJ E -e ", "ARJ L "};
    case kind::kLzh:
      return {kind::kLzh, "LZH", "LHA A ", "LHA E ", "LHA L "};
    case kind::kPak:
      return {kind::kPak, "PAK", "PAK A ", "PAK E ", "PAK L "};
    case kind::kZip:
      return {kind::kZip, "ZIP", "PKZIP -A ", "PKUNZIP -E ", "PKUNZIP -V "};
    case kind::kSqz:
      return {kind::kSqz, "SQZ", "SQZ A ", "SQZ E ", "SQZ L "};
    case kind::kZoo:
      return {kind::kZoo, "ZOO", "ZOO A ", "ZOO E ", "ZOO L "};
    default:
      return {};
  }
}

ArchiveType ARCTYPE(RunContext& run, const std::string& path) {
  if (hasExcludedEnding(path)) {
    return archiveTypeOf(kind::kUnknown);
  }
  run.nameFile(path);
  return archiveTypeOf(detectKind(run.fs(), path));
}

}  // namespace quillet
