#pragma once

#include <string>

namespace quillet {

class RunContext;

// Archive kinds, numbered as the program has always numbered them.
enum class ArchiveKind {
  kUnknown = 0,
  kArc = 1,
  kArj = 2,
  kLzh = 3,
  kPak = 4,
  kZip = 5,
  kSqz = 6,
  kZoo = 7,
};

// An archive's kind with its archiver's type name and command prefixes (each ends in a blank). The
// ZOO archiver takes its extract command in lower case.
struct ArchiveType {
  ArchiveKind kind = ArchiveKind::kUnknown;
  std::string typeName = "UNKNOWN";
  std::string addCommand;
  std::string extractCommand;
  std::string listCommand;
};

// The kind of one file of the batch, from its first bytes (never from its name, except that seven
// endings are never archives). Signatures are searched for within the first ten bytes; a later
// match in the order ARC, ARJ, LZH, ZIP, SQZ, ZOO overwrites an earlier one; PAK is tested last,
// by the second-to-last byte. A file that cannot be opened raises DosError.
ArchiveType ARCTYPE(RunContext& run, const std::string& path);

// The table row of a kind; a kind outside the table gets the row of an unknown archive.
ArchiveType archiveTypeOf(ArchiveKind archiveKind);

}  // namespace quillet
