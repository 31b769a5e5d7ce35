#pragma once

#include <string>

namespace quillet {

class RunContext;

// Archive kinds as the rest of the program numbers them.
namespace kind {
constexpr int kUnknown = 0;
constexpr int kArc = 1;
constexpr int kArj = 2;
constexpr int kLzh = 3;
constexpr int kPak = 4;
constexpr int kZip = 5;
constexpr int kSqz = 6;
constexpr int kZoo = 7;
}  // namespace kind

// An archive's kind with its archiver's type name and command prefixes (each ends in a blank).
struct ArchiveType {
  int kind = kind::kUnknown;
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

// The table row of a kind.
ArchiveType archiveTypeOf(int archiveKind);

}  // namespace quillet
