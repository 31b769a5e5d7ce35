#pragma once

#include "ArchiveKind.h"

namespace dosarc {

// ZOO archives: the directory chain read and stored members added by our own code, compressed
// members decompressed by the Debian unar program.
class ZooArchive final : public ArchiveKind {
 public:
  std::string list(const std::filesystem::path& archive) const override;
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override;
  void add(const std::filesystem::path& archive, const AddedFile& file) const override;
};

}  // namespace dosarc
