#pragma once

#include "ArchiveKind.h"

namespace dosarc {

// ZOO archives: the directory chain read and stored members added by our own code, compressed
// members decompressed by the Debian unar program.
class ZooArchive final : public ArchiveKind {
 public:
  std::vector<ListedMember> members(const std::filesystem::path& archive) const override;
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override;

 private:
  std::string listing(std::span<const ListedMember> members) const override;
  void writeAdded(const std::filesystem::path& archive, const AddedFile& file,
                  ReplacementFile& copy) const override;
};

}  // namespace dosarc
