#pragma once

#include "ArchiveKind.h"

namespace dosarc {

// ARC archives, and PAK archives met through the ARC commands: headers read and stored members
// added by our own code, compressed members decompressed by the Debian unar program.
class ArcArchive final : public ArchiveKind {
 public:
  std::string list(const std::filesystem::path& archive) const override;
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override;
  void add(const std::filesystem::path& archive, const AddedFile& file) const override;
};

}  // namespace dosarc
