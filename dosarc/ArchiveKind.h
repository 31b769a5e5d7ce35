#pragma once

// The interface every archive kind implements, and the values that travel across it.
//
// A kind is one archive format as the DOS archiver of that format handles it. dosarc asks a
// kind for three things only: a listing, one member, and the addition of one member. To add a
// kind, write its four KindFunctions in a module of its own, declare the function that makes it
// (with makeKind) in ArchiveKinds.h and give it a row in the table of Archivers.cpp.

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ListingLine.h"

namespace dosarc {

// Members larger than this, counted while decompressing, are never handed out.
inline constexpr std::size_t kMaxMemberBytes = 64 * 1024;

// A member taken out of an archive: checked against its CRC, at most kMaxMemberBytes long.
struct ExtractedMember {
  std::string data;
  std::time_t mtime = 0;
};

// The file to put into an archive, read once by the caller from a regular file.
struct AddedFile {
  std::string name;  // the bare name the member gets
  std::string data;
  std::time_t mtime = 0;
};

class ReplacementFile;

class ArchiveKind {
 public:
  virtual ~ArchiveKind() = default;

  // The listing in the manner of the kind's DOS archiver: a count line and one line per member
  // with its date, every line ending in CR LF. Throws DosarcError when the archive is unreadable.
  std::string list(const std::filesystem::path& archive) const;

  // The members, in the order the listing shows them. Throws DosarcError when the archive is
  // unreadable.
  virtual std::vector<ListedMember> members(const std::filesystem::path& archive) const = 0;

  // The last member at the archive's root whose name equals `name` in any letter case, or
  // nullopt when there is none. Throws DosarcError when that member is not a regular file, is
  // encrypted or damaged, or is larger than kMaxMemberBytes: such a member counts as absent.
  // Never writes anything outside a private temporary directory.
  virtual std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                                 std::string_view name) const = 0;

  // Puts `file` in as a root member, dropping every member of that name in any letter case.
  // The archive is replaced whole, keeping its permissions and dates, once the new version has
  // been read back: every other member as it was, the new one with its content. On any failure
  // (an archive that cannot be parsed whole, is encrypted or multi-volume, or whose new version
  // does not read back) it stays byte for byte as it was and DosarcError is thrown.
  void add(const std::filesystem::path& archive, const AddedFile& file) const;

 private:
  virtual std::string listing(std::span<const ListedMember> members) const = 0;

  // Writes the archive with `file` added into `copy`, which starts empty; the new member is the
  // last one listed. Throws DosarcError to refuse.
  virtual void writeAdded(const std::filesystem::path& archive, const AddedFile& file,
                          ReplacementFile& copy) const = 0;
};

// What a kind module supplies: the ArchiveKind operations of the same names, as functions.
struct KindFunctions {
  std::vector<ListedMember> (*members)(const std::filesystem::path& archive);
  std::optional<ExtractedMember> (*extract)(const std::filesystem::path& archive,
                                            std::string_view name);
  std::string (*listing)(std::span<const ListedMember> members);
  void (*writeAdded)(const std::filesystem::path& archive, const AddedFile& file,
                     ReplacementFile& copy);
};

// The kind made of a module's functions.
std::unique_ptr<ArchiveKind> makeKind(const KindFunctions& functions);

}  // namespace dosarc
